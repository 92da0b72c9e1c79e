#include "storage/atomic_file.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "storage/staged_files.h"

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

bool WriteFilesAtomically(const std::vector<std::pair<QString, QByteArray>>& files, QString* error) {
  // Each file goes to a closed temporary file beside its target first (so a long frame
  // series does not hold one open descriptor per frame); the renames come last.
  std::vector<QString> temporaries;
  auto discard = [&temporaries, error](const QString& path, const QString& reason) {
    for (const QString& t : temporaries) QFile::remove(t);
    if (error) *error = QStringLiteral("%1: %2").arg(path, reason);
    return false;
  };
  for (const auto& [path, bytes] : files) {
    const QFileInfo info(path);
    // Named after its target, so a leftover one can be traced.
    QTemporaryFile temp(TemporaryNameTemplate(info));
    temp.setAutoRemove(false);
    if (!temp.open()) return discard(path, temp.errorString());
    temporaries.push_back(temp.fileName());
    QString reason;
    if (!storage::WriteAllBytes(temp.handle(), bytes, &reason)) return discard(path, reason);
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    temp.close();
  }
  for (size_t i = 0; i < files.size(); ++i) {
    // rename() replaces an existing target in one step.
    if (std::rename(QFile::encodeName(temporaries[i]).constData(),
                    QFile::encodeName(files[i].first).constData()) != 0) {
      const QString reason = QString::fromLocal8Bit(std::strerror(errno));
      temporaries.erase(temporaries.begin(), temporaries.begin() + static_cast<std::ptrdiff_t>(i));
      return discard(files[i].first, reason);
    }
  }
  return true;
}

}  // namespace storage
