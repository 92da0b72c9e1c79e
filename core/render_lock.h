#pragma once
// The document lock: one process-wide re-entrant lock that guards every change of the
// layer array, the frame geometry and the render buffers, and every render pass.
#include <mutex>

namespace core {

std::recursive_mutex& RenderLock();

}  // namespace core
