#include "cli/unchanged_files.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace cli {

bool HoldsBytes(const QString& path, const QByteArray& bytes) {
  const QFileInfo info(path);
  // Only a regular file is read: a device or a pipe is never waited on.
  if (!info.isFile() || info.isSymLink() || info.size() != bytes.size()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  constexpr qint64 kChunk = qint64{1} << 20;
  for (qint64 at = 0; at < bytes.size(); at += kChunk) {
    const QByteArray chunk = file.read(std::min(kChunk, bytes.size() - at));
    if (chunk.size() != std::min(kChunk, bytes.size() - at) ||
        QByteArrayView(chunk) != QByteArrayView(bytes).sliced(at, chunk.size()))
      return false;
  }
  return file.atEnd();
}

}  // namespace cli
