#include "app/program_resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace app {

namespace {

QString FindResource(const QString& relative) {
  const QString program = QCoreApplication::applicationDirPath();
  const QString beside = program + u'/' + relative;
  if (QFileInfo(beside).isFile()) return beside;
  QDir dir(program);
  for (int up = 0; up < 4; ++up) {
    const QString candidate = dir.filePath(QStringLiteral("share/pivarel/") + relative);
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
    if (!dir.cdUp()) break;
  }
  return QString();
}

}  // namespace

QString FindHelpIndex() {
  return FindResource(QStringLiteral("help/index.html"));
}

QString FindThumbnailer() {
  const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/pivarel-thumbnailer");
  const QFileInfo info(path);
  return info.isFile() && info.isExecutable() ? path : QString();
}

QString VersionText() {
  const QStringList parts = QStringLiteral(PIVAREL_VERSION).split(u'.');
  const int major = parts.value(0).toInt();
  const int minor = parts.value(1).toInt();
  return QString::asprintf("%d.%02d", major, minor);
}

}  // namespace app
