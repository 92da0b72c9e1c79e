#pragma once
// Files for plug-in folders in tests.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QString>

#include "support/file_bytes.h"

namespace plugin_host::testing {

inline bool WriteFile(const QString& path, const QByteArray& bytes, mode_t mode) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return false;
  f.close();
  return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

using test_support::ReadAll;

}  // namespace plugin_host::testing
