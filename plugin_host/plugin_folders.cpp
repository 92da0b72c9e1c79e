#include "plugin_host/plugin_folders.h"

#include <QDir>
#include <QFileInfo>

namespace plugin_host {

namespace {

constexpr int kLevelsUp = 4;

QString FindUpward(const QString& programFolder, const QString& relative) {
  QDir dir(programFolder);
  for (int up = 0; up < kLevelsUp; ++up) {
    const QString candidate = dir.filePath(relative);
    if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    if (!dir.cdUp()) break;
  }
  return {};
}

}  // namespace

QString FindPluginsFolder(const QString& programFolder) {
  const QString beside = programFolder + QStringLiteral("/Plugins");
  if (QFileInfo(beside).isDir()) return beside;
  const QString found = FindUpward(programFolder, QStringLiteral("lib/pivarel/Plugins"));
  return found.isEmpty() ? beside : found;
}

QString FindPythonModuleFolder(const QString& programFolder) {
  const QString module = QStringLiteral("pivarelctl");
  QDir dir(programFolder);
  for (int up = 0; up < kLevelsUp; ++up) {
    QStringList candidates{QStringLiteral("lib/python3/dist-packages")};
    const QDir lib(dir.filePath(QStringLiteral("lib")));
    for (const QString& version : lib.entryList({QStringLiteral("python3.*")}, QDir::Dirs, QDir::Name))
      for (const char* kind : {"dist-packages", "site-packages"})
        candidates.append(QStringLiteral("lib/%1/%2").arg(version, QLatin1String(kind)));
    for (const QString& candidate : candidates)
      if (QFileInfo(dir.filePath(candidate + u'/' + module)).isDir())
        return QDir::cleanPath(dir.filePath(candidate));
    if (!dir.cdUp()) break;
  }
  return {};
}

}  // namespace plugin_host
