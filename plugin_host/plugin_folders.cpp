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
  return FindUpward(programFolder, QStringLiteral("share/pivarel/python"));
}

}  // namespace plugin_host
