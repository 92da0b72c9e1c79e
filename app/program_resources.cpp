#include "app/program_resources.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace app {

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
