#include "plugin_host/socket_folder.h"

#include <QFile>

#include "platform/files.h"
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

}  // namespace plugin_host
