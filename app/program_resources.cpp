#include "app/program_resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace app {

QString FindThumbnailer() {
  const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/pivarel-thumbnailer");
  const QFileInfo info(path);
  return info.isFile() && info.isExecutable() ? path : QString();
}

QIcon ApplicationIcon(const QString& programFolder) {
  const QString name = QStringLiteral("org.ostrel.Pivarel");
  QIcon icon;
  const QDir hicolor(programFolder + QStringLiteral("/../share/icons/hicolor"));
  for (const QString& size : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString file = hicolor.filePath(size + QStringLiteral("/apps/") + name + QStringLiteral(".png"));
    if (QFileInfo(file).isFile()) icon.addFile(file);
  }
  return icon.isNull() ? QIcon::fromTheme(name) : icon;
}

QString VersionText() {
  const QStringList parts = QStringLiteral(PIVAREL_VERSION).split(u'.');
  const int major = parts.value(0).toInt();
  const int minor = parts.value(1).toInt();
  return QString::asprintf("%d.%02d", major, minor);
}

}  // namespace app
