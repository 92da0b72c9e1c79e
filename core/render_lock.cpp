#include "core/render_lock.h"

namespace core {

std::recursive_mutex& RenderLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace core
