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

#include "storage/file_name_bytes.h"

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
  // Qt's save file would name another file; the temporary file and rename reach it.
  if (CarriesRawBytes(path)) return WriteFilesAtomically({{path, bytes}}, error);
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

namespace {

// The temporary file is named after its target, so a leftover one can be traced, but
// with the name cut so that name and suffix stay within the 255-byte limit of file names,
// and without bytes that are not UTF-8, which Qt could not create under their own name.
QString TemporaryTemplate(const QFileInfo& target) {
  QString base = DisplayFileName(target.fileName());
  while (!base.isEmpty() && QFile::encodeName(base).size() > 200) {
    base.chop(1);
    if (!base.isEmpty() && base.back().isHighSurrogate()) base.chop(1);
  }
  return target.absoluteDir().filePath(base + QStringLiteral(".XXXXXX.part"));
}

}  // namespace

bool WriteFilesAtomically(const std::vector<std::pair<QString, QByteArray>>& files, QString* error) {
  // Each file goes to a closed temporary file beside its target first (so a long frame
  // series does not hold one open descriptor per frame); the renames come last.
  std::vector<QString> temporaries;
  auto discard = [&temporaries, error](const QString& path, const QString& reason) {
    for (const QString& t : temporaries)
      if (!t.isEmpty()) QFile::remove(t);
    if (error) *error = QStringLiteral("%1: %2").arg(path, reason);
    return false;
  };
  for (const auto& [path, bytes] : files) {
    const QFileInfo info(path);
    QTemporaryFile temp(TemporaryTemplate(info));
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
                    EncodeFileName(files[i].first).constData()) != 0) {
      const QString reason = QString::fromLocal8Bit(std::strerror(errno));
      temporaries.erase(temporaries.begin(), temporaries.begin() + static_cast<std::ptrdiff_t>(i));
      return discard(files[i].first, reason);
    }
  }
  return true;
}

}  // namespace storage
