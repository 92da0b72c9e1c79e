#include "render/effects/export_progress.h"

namespace render {

void ExportProgress::Report(int32_t done, int32_t total) {
  const uint64_t next =
      static_cast<uint64_t>(static_cast<uint32_t>(total)) << 32 | static_cast<uint32_t>(done);
  uint64_t last = m_counts.load(std::memory_order_relaxed);
  while ((last >> 32) != static_cast<uint32_t>(total) || (last & 0xFFFFFFFFu) < static_cast<uint32_t>(done)) {
    if (m_counts.compare_exchange_weak(last, next, std::memory_order_relaxed)) return;
  }
}

}  // namespace render
