#include "core/render_lock.h"

#include "core/document.h"

namespace core {

std::recursive_mutex& RenderLock(const Document& doc) {
  return doc.Lock();
}

}  // namespace core
