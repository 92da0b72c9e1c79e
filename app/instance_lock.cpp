#include "app/instance_lock.h"

#include <QFile>

namespace app {

QString InstanceLockPath(const QString& settingsFolder) {
  return settingsFolder + QStringLiteral("/Pivarel.lock");
}

InstanceLock::InstanceLock(const QString& settingsFolder)
    : m_lock(QFile::encodeName(InstanceLockPath(settingsFolder)).toStdString()) {}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::TryLastInstance() {
  return m_lock.TryAlone();
}

}  // namespace app
