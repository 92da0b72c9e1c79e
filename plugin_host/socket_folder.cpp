#include "plugin_host/socket_folder.h"

#include <QDir>
#include <QFile>

#include "platform/files.h"
#include "platform/local_socket.h"
#include "platform/process.h"
#include "protocol/control_wire.h"

namespace plugin_host {

QString DefaultSocketFolder() {
  return QFile::decodeName(QByteArray::fromStdString(protocol::ControlFolder()));
}

bool PrepareSocketFolder(const QString& folder, QString* error) {
  const std::string why = platform::MakePrivateFolder(QFile::encodeName(folder).toStdString());
  if (why.empty()) return true;
  if (error)
    *error = QStringLiteral("control folder %1: %2").arg(folder, QString::fromLocal8Bit(why.c_str()));
  return false;
}

int RemoveStaleSockets(const QString& folder) {
  int removed = 0;
  const QStringList names =
      QDir(folder).entryList({QStringLiteral("ctl-*")}, QDir::Files | QDir::System | QDir::Hidden);
  for (const QString& name : names) {
    bool number = false;
    const platform::ProcessId pid = name.mid(4).toLongLong(&number);
    if (!number || pid <= 0 || name.mid(4) != QString::number(pid) || platform::ProcessRuns(pid)) continue;
    const std::string path = QFile::encodeName(folder + u'/' + name).toStdString();
    if (platform::KindOf(path) != platform::PathKind::kSocket) continue;
    platform::RemoveSocketFile(path);
    ++removed;
  }
  return removed;
}

}  // namespace plugin_host
