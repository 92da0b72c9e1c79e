#include "storage/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace storage {

namespace {

Folders WithSettings(const QString& settings, const QString& data) {
  Folders f;
  f.settings = QDir::cleanPath(settings);
  f.work = f.settings + QStringLiteral("/Temp");
  f.workTexture = f.work + QStringLiteral("/Texture");
  f.data = QDir::cleanPath(data);
  f.builtinTexture = FindBuiltinTextureFolder();
  return f;
}

}  // namespace

Folders FoldersUnder(const QString& settingsRoot) {
  return WithSettings(settingsRoot, settingsRoot + QStringLiteral("/Documents/Pivarel"));
}

Folders DefaultFolders() {
  const QString root = qEnvironmentVariable("PIVAREL_SETTINGS_DIR");
  if (!root.isEmpty()) return FoldersUnder(root);
  QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (config.isEmpty()) config = QCoreApplication::applicationDirPath();
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) documents = QDir::homePath();
  return WithSettings(config + QStringLiteral("/Ostrel/Pivarel"), documents + QStringLiteral("/Pivarel"));
}

bool CreateFolders(const Folders& folders) {
  bool ok = true;
  for (const QString& dir : {folders.settings, folders.work, folders.workTexture}) {
    if (dir.isEmpty() || !QDir().mkpath(dir)) ok = false;
  }
  return ok;
}

QString FindBuiltinTextureFolder() {
  const QString program = QCoreApplication::applicationDirPath();
  const QString beside = program + QStringLiteral("/Texture");
  if (QFileInfo(beside).isDir()) return beside;
  QDir dir(program);
  for (int up = 0; up < 4; ++up) {
    const QString candidate = dir.filePath(QStringLiteral("share/pivarel/Texture"));
    if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    if (!dir.cdUp()) break;
  }
  return beside;
}

}  // namespace storage
