#include "shell_preview/class_ids.h"

#include <dlfcn.h>

#include <QFileInfo>

namespace shellpreview {

QString LibraryPathOf(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || !info.dli_fname) return {};
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

}  // namespace shellpreview
