#include "storage/path_status.h"

#include "platform/error_text.h"
#include "platform/files.h"
#include "storage/file_name_bytes.h"

namespace storage {

PathStatus StatPath(const QString& path) {
  PathStatus s;
  const platform::FollowedPath f = platform::StatFollowingLinks(EncodeFileName(path).toStdString());
  if (f.exists) {
    s.exists = true;
    s.regular = f.regular;
    return s;
  }
  const int error = path.isEmpty() ? platform::NotFoundError() : f.error;
  const bool missing = error == platform::NotFoundError();
  if (missing && LostBytesInDecoding(path)) {
    s.reason = QStringLiteral(
        "the name cannot be decoded: it holds U+FFFD, the mark of bytes that were not "
        "UTF-8");
  } else if (missing) {
    s.reason = QStringLiteral("no such file");
  } else {
    s.reason = QString::fromLocal8Bit(platform::ErrorText(error).c_str());
  }
  return s;
}

QString CannotOpenMessage(const QString& path) {
  const PathStatus s = StatPath(path);
  if (s.exists || s.reason == QLatin1String("no such file")) return QStringLiteral("File Not Found.");
  return QStringLiteral("Cannot open the file: %1.").arg(s.reason);
}

}  // namespace storage
