#include "storage/path_status.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "storage/file_name_bytes.h"

namespace storage {

PathStatus StatPath(const QString& path) {
  PathStatus s;
  struct stat st {};
  if (!path.isEmpty() && ::stat(EncodeFileName(path).constData(), &st) == 0) {
    s.exists = true;
    s.regular = S_ISREG(st.st_mode);
    return s;
  }
  const int error = path.isEmpty() ? ENOENT : errno;
  if (error == ENOENT && LostBytesInDecoding(path)) {
    s.reason = QStringLiteral(
        "the name cannot be decoded: it holds U+FFFD, the mark of bytes that were not "
        "UTF-8");
  } else if (error == ENOENT) {
    s.reason = QStringLiteral("no such file");
  } else {
    s.reason = QString::fromLocal8Bit(std::strerror(error));
  }
  return s;
}

QString CannotOpenMessage(const QString& path) {
  const PathStatus s = StatPath(path);
  if (s.exists || s.reason == QLatin1String("no such file")) return QStringLiteral("File Not Found.");
  return QStringLiteral("Cannot open the file: %1.").arg(s.reason);
}

}  // namespace storage
