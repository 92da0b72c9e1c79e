#include "app/working_folder_cleanup.h"

#include <QDir>
#include <QFileInfo>

#include "app/instance_lock.h"
#include "platform/files.h"
#include "storage/folders.h"

namespace app {

namespace {

bool IsRealFolder(const QString& path) {
  return !path.isEmpty() &&
         platform::KindOf(QFile::encodeName(path).toStdString()) == platform::PathKind::kFolder;
}

int CleanFolder(const QString& folder) {
  if (!IsRealFolder(folder)) return 0;
  const QString absolute = QFileInfo(folder).absoluteFilePath();
  int removed = 0;
  const QStringList names = QDir(absolute).entryList(QDir::Files | QDir::Hidden | QDir::System |
                                                     QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QString& name : names) {
    if (name.contains(u'/')) continue;
    const std::string path = QFile::encodeName(absolute + u'/' + name).toStdString();
    if (platform::KindOf(path) != platform::PathKind::kRegular) continue;
    if (platform::RemoveFile(path)) ++removed;
  }
  return removed;
}

}  // namespace

int CleanWorkingFolders(const storage::Folders& folders) {
  if (folders.work.isEmpty()) return 0;
  int removed = CleanFolder(folders.work);
  // The texture folder only inside a real working folder.
  if (IsRealFolder(folders.work)) removed += CleanFolder(folders.workTexture);
  return removed;
}

int CleanUpIfLastEditor(InstanceLock& lock, const storage::Folders& folders) {
  return lock.TryLastInstance() ? CleanWorkingFolders(folders) : -1;
}

}  // namespace app
