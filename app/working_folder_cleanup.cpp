#include "app/working_folder_cleanup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "app/instance_lock.h"
#include "storage/folders.h"

namespace app {

namespace {

bool IsRealFolder(const QString& path) {
  struct stat st;
  return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

int CleanFolder(const QString& folder) {
  if (!IsRealFolder(folder)) return 0;
  const QString absolute = QFileInfo(folder).absoluteFilePath();
  int removed = 0;
  const QStringList names = QDir(absolute).entryList(QDir::Files | QDir::Hidden | QDir::System |
                                                     QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QString& name : names) {
    if (name.contains(u'/')) continue;
    const QByteArray path = QFile::encodeName(absolute + u'/' + name);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.constData()) == 0) ++removed;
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
