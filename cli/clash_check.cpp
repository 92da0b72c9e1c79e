#include "cli/clash_check.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "platform/files.h"
#include "storage/file_name_bytes.h"
#include "storage/regular_file.h"

namespace cli {

QString FileKey(const QString& path) {
  const QFileInfo info(path);
  if (info.exists()) return info.canonicalFilePath();
  const QFileInfo folder(info.absolutePath());
  if (folder.exists()) return QDir(folder.canonicalFilePath()).filePath(info.fileName());
  return QDir::cleanPath(info.absoluteFilePath());
}

ClashResult CheckPlannedFiles(const std::vector<PlannedFile>& files, const QStringList& designs) {
  QHash<QString, QString> designKeys;  // key -> design as given
  for (const QString& d : designs) designKeys.insert(FileKey(d), d);
  QSet<QString> seen;
  for (const PlannedFile& f : files) {
    const QString key = FileKey(f.path);
    if (const auto it = designKeys.constFind(key); it != designKeys.constEnd()) {
      if (f.role == OutputRole::kSavedDesign)
        return {2, QStringLiteral("refusing to save %1 over the design %2").arg(f.design, it.value())};
      return {2, QStringLiteral("refusing to write %1 over the design %2").arg(f.path, it.value())};
    }
    if (seen.contains(key)) return {2, QStringLiteral("refusing to write %1 twice in one run").arg(f.path)};
    seen.insert(key);
  }
  // Folders last: a clash is the more useful message when both apply.
  QSet<QString> folders;
  for (const PlannedFile& f : files) {
    const QString folder = QFileInfo(f.path).absolutePath();
    if (folders.contains(folder)) continue;
    folders.insert(folder);
    const QFileInfo info(folder);
    const QString shown = QFileInfo(f.path).path();
    if (!info.exists()) return {1, QStringLiteral("no such folder: %1").arg(shown)};
    if (!info.isDir()) return {1, QStringLiteral("cannot write %1: %2 is not a folder").arg(f.path, shown)};
    if (!platform::CanWriteInto(storage::EncodeFileName(folder).toStdString()))
      return {1, QStringLiteral("cannot write %1: permission denied").arg(f.path)};
  }
  // A folder, FIFO, device or socket under an output's name is left as it is.
  for (const PlannedFile& f : files)
    if (storage::CheckOutputTarget(f.path) != storage::FileStatus::Ok)
      return {1, storage::NotRegularFileMessage(f.path)};
  return {};
}

}  // namespace cli
