#include "storage/help_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace storage {

namespace {

// The build tree's bin/ and a prefix's bin/ are one level below; a test program in the
// build tree's tests/<library>/ is two. A few more levels cost nothing.
constexpr int kParentsSearched = 4;

QString IfFile(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
}

}  // namespace

QString FindHelpIndex(const QString& programFolder) {
  if (programFolder.isEmpty()) return QString();
  QString found = IfFile(programFolder + QStringLiteral("/help/index.html"));
  if (!found.isEmpty()) return found;
  QDir dir(programFolder);
  for (int up = 0; up <= kParentsSearched; ++up) {
    found = IfFile(dir.filePath(QStringLiteral("share/pivarel/help/index.html")));
    if (!found.isEmpty()) return found;
    if (!dir.cdUp()) break;
  }
  return QString();
}

QString FindHelpIndex() {
  return FindHelpIndex(QCoreApplication::applicationDirPath());
}

}  // namespace storage
