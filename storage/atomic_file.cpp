#include "storage/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

#include "platform/error_text.h"
#include "platform/files.h"
#include "storage/file_name_bytes.h"
#include "storage/regular_file.h"

namespace storage {

bool WriteAllBytes(int descriptor, const QByteArray& bytes, QString* error) {
  int failure = 0;
  if (platform::WriteAll(descriptor, bytes.constData(), bytes.size(), &failure)) return true;
  if (error) *error = QString::fromLocal8Bit(platform::ErrorText(failure).c_str());
  return false;
}

namespace {

QString SystemReason(int error) {
  return QString::fromLocal8Bit(platform::ErrorText(error).c_str());
}

// The temporary file is named after its target, so a leftover one can be traced, but
// with the name cut so that name and suffix stay within the 255-byte limit of file names,
// and without bytes that are not UTF-8, which Qt could not create under their own name.
QString TemporaryName(const QFileInfo& target) {
  QString base = DisplayFileName(target.fileName());
  while (!base.isEmpty() && QFile::encodeName(base).size() > 200) {
    base.chop(1);
    if (!base.isEmpty() && base.back().isHighSurrogate()) base.chop(1);
  }
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString tag(6, u'x');
  for (QChar& c : tag) c = QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
  return target.absoluteDir().filePath(base + u'.' + tag + QStringLiteral(".part"));
}

}  // namespace

QString CreateTemporaryBeside(const QString& target, int* descriptor, QString* error) {
  if (CheckOutputTarget(target) != FileStatus::Ok) {
    *error = FileStatusText(FileStatus::NotRegular);
    return QString();
  }
  const QFileInfo info(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = TemporaryName(info);
    *descriptor = CreateNewFile(name);
    if (*descriptor >= 0) return name;
    const int failure = platform::LastError();
    if (!platform::IsAlreadyThere(failure)) {
      *error = SystemReason(failure);
      return QString();
    }
  }
  *error = SystemReason(platform::AlreadyThereError());
  return QString();
}

namespace {

// The bytes written completely to a new temporary file beside target, which then has the
// mode the target's replacement must have. The temporary file's name, or empty.
QString WriteTemporary(const QString& target, const QByteArray& bytes, bool sync, QString* error) {
  int fd = -1;
  const QString name = CreateTemporaryBeside(target, &fd, error);
  if (name.isEmpty()) return QString();
  bool ok = WriteAllBytes(fd, bytes, error);
  int failure = 0;
  if (ok && sync && !platform::SyncToDisk(fd, &failure)) {
    *error = SystemReason(failure);
    ok = false;
  }
  if (!platform::CloseChecked(fd, &failure) && ok) {
    *error = SystemReason(failure);
    ok = false;
  }
  if (!ok) {
    QFile::remove(name);
    return QString();
  }
  KeepModeOf(target, name);
  return name;
}

// The last step of every write: the target is checked once more (it may have been
// replaced by something else meanwhile) and the complete file renamed over it in one step.
bool Rename(const QString& written, const QString& target, QString* error) {
  if (CheckOutputTarget(target) != FileStatus::Ok) {
    *error = FileStatusText(FileStatus::NotRegular);
    return false;
  }
  if (std::rename(EncodeFileName(written).constData(), EncodeFileName(target).constData()) != 0) {
    *error = SystemReason(platform::LastError());
    return false;
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  QString reason;
  bool ok = false;
  if (path.isEmpty()) {
    reason = QStringLiteral("no file name");
  } else {
    // Synced before the rename, so that a crash of the machine leaves the old file or the new.
    const QString written = WriteTemporary(path, bytes, true, &reason);
    ok = !written.isEmpty() && Rename(written, path, &reason);
    if (!ok && !written.isEmpty()) QFile::remove(written);
  }
  if (!ok && error) *error = reason;
  return ok;
}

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
    QString reason;
    const QString written = WriteTemporary(path, bytes, false, &reason);
    if (written.isEmpty()) return discard(path, reason);
    temporaries.push_back(written);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    QString reason;
    if (!Rename(temporaries[i], files[i].first, &reason)) {
      temporaries.erase(temporaries.begin(), temporaries.begin() + static_cast<std::ptrdiff_t>(i));
      return discard(files[i].first, reason);
    }
  }
  return true;
}

bool ReplaceFile(const QString& written, const QString& target, QString* error) {
  KeepModeOf(target, written);
  QString reason;
  if (Rename(written, target, &reason)) return true;
  QFile::remove(written);
  if (error) *error = reason;
  return false;
}

}  // namespace storage
