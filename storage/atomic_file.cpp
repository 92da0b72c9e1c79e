#include "storage/atomic_file.h"

#include <unistd.h>

#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace storage {

bool WriteAllBytes(int descriptor, const QByteArray& bytes, QString* error) {
  const char* next = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(descriptor, next, static_cast<size_t>(std::min<qint64>(left, qint64{1} << 30)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error) *error = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO));
      return false;
    }
    next += n;
    left -= n;
  }
  return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  auto fail = [error](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  if (path.isEmpty()) return fail(QStringLiteral("no file name"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  QString reason;
  if (!WriteAllBytes(file.handle(), bytes, &reason)) {
    file.cancelWriting();
    return fail(reason);
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}

}  // namespace storage
