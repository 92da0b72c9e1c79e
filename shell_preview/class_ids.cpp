#include "shell_preview/class_ids.h"

#include <QFileInfo>

#include "platform/library_path.h"

namespace shellpreview {

QString LibraryPathOf(const void* address) {
  const std::string file = platform::LibraryPathOf(address);
  if (file.empty()) return {};
  return QFileInfo(QString::fromLocal8Bit(file.c_str())).absoluteFilePath();
}

}  // namespace shellpreview
