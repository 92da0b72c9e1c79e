#include "app/recovery_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "platform/files.h"
#include "storage/atomic_file.h"
#include "storage/file_name_bytes.h"
#include "storage/regular_file.h"

namespace app {

namespace {

constexpr qint64 kMaxOriginBytes = 64 * 1024;

QString BaseName(const RecoveryOwner& owner) {
  return QStringLiteral("recovery-%1-%2").arg(owner.process).arg(owner.start);
}

bool IsRegular(const QString& path) {
  return platform::KindOf(QFile::encodeName(path).toStdString()) == platform::PathKind::kRegular;
}

void RemoveRegular(const QString& path) {
  if (IsRegular(path)) platform::RemoveFile(QFile::encodeName(path).toStdString());
}

}  // namespace

QString RecoveryFolder(const QString& settingsFolder) {
  return settingsFolder + QStringLiteral("/Recovery");
}

RecoveryOwner RecoveryOwner::Current() {
  const platform::ProcessId self = platform::CurrentProcess();
  return {self, platform::ProcessStartMark(self).value_or(0)};
}

bool RecoveryOwner::Runs() const {
  if (!platform::ProcessRuns(process)) return false;
  if (start == 0) return true;
  const std::optional<uint64_t> now = platform::ProcessStartMark(process);
  return !now || *now == start;
}

RecoveryFiles RecoveryFiles::Of(const QString& folder, const RecoveryOwner& owner) {
  const QString base = folder + u'/' + BaseName(owner);
  return {base + QStringLiteral(".pvrl"), base + QStringLiteral(".origin")};
}

bool WriteRecoveryFiles(const RecoveryFiles& files, const QByteArray& design, const QString& originalPath,
                        QString* error) {
  QDir().mkpath(QFileInfo(files.copy).absolutePath());
  return storage::WriteFileAtomically(files.origin, storage::EncodeFileName(originalPath), error) &&
         storage::WriteFileAtomically(files.copy, design, error);
}

void RemoveRecoveryFiles(const RecoveryFiles& files) {
  RemoveRegular(files.copy);
  RemoveRegular(files.origin);
}

std::vector<OrphanedCopy> OrphanedCopies(const QString& folder) {
  static const QRegularExpression kName(QStringLiteral("^recovery-(\\d{1,18})-(\\d{1,20})\\.(pvrl|origin)$"));
  std::vector<OrphanedCopy> copies;
  const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
  for (const QString& name : names) {
    const QRegularExpressionMatch m = kName.match(name);
    if (!m.hasMatch()) continue;
    RecoveryOwner owner{m.captured(1).toLongLong(), m.captured(2).toULongLong()};
    if (owner.process <= 0 || owner.Runs()) continue;
    const RecoveryFiles files = RecoveryFiles::Of(folder, owner);
    if (m.captured(3) == QLatin1String("origin")) {
      if (!QFileInfo::exists(files.copy)) RemoveRegular(files.origin);
      continue;
    }
    if (!IsRegular(files.copy)) continue;
    OrphanedCopy c;
    c.owner = owner;
    c.files = files;
    c.written = QFileInfo(files.copy).lastModified();
    QByteArray origin;
    if (storage::ReadRegularFile(files.origin, kMaxOriginBytes, origin) == storage::FileStatus::Ok)
      c.originalPath = storage::DecodeFileName(origin);
    copies.push_back(std::move(c));
  }
  std::stable_sort(copies.begin(), copies.end(),
                   [](const OrphanedCopy& a, const OrphanedCopy& b) { return a.written > b.written; });
  return copies;
}

bool MoveRecoveryFiles(const RecoveryFiles& from, const RecoveryFiles& to) {
  if (!IsRegular(from.copy)) return false;
  RemoveRegular(to.origin);
  if (IsRegular(from.origin)) QFile::rename(from.origin, to.origin);
  if (QFile::rename(from.copy, to.copy)) return true;
  RemoveRegular(to.origin);
  return false;
}

}  // namespace app
