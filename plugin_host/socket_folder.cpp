#include "plugin_host/socket_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "plugins/client/control_wire.h"

namespace plugin_host {

QString DefaultSocketFolder() {
  return QFile::decodeName(QByteArray::fromStdString(client::ControlFolder()));
}

bool PrepareSocketFolder(const QString& folder, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("control folder %1: %2").arg(folder, why);
    return false;
  };
  const QByteArray path = QFile::encodeName(folder);
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
    return fail(QString::fromLocal8Bit(std::strerror(errno)));
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  if (S_ISLNK(st.st_mode)) return fail(QStringLiteral("is a symbolic link"));
  if (!S_ISDIR(st.st_mode)) return fail(QStringLiteral("is not a folder"));
  if (st.st_uid != ::geteuid()) return fail(QStringLiteral("belongs to another user"));
  if ((st.st_mode & 07777) != 0700)
    return fail(QStringLiteral("has mode %1, not 0700").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
  return true;
}

}  // namespace plugin_host
