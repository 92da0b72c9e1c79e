#include "render/effects/render_settings.h"

#include <algorithm>
#include <atomic>

#include "platform/cpu_count.h"

namespace render {

namespace {

// Threads in the low 32 bits, the kernel choice above; one word so both change together.
std::atomic<uint64_t> g_defaults{0};

}  // namespace

RenderSettings DefaultRenderSettings() {
  const uint64_t v = g_defaults.load(std::memory_order_relaxed);
  RenderSettings s;
  s.threads = static_cast<int32_t>(static_cast<uint32_t>(v & 0xFFFFFFFFu));
  s.kernels = static_cast<KernelChoice>(static_cast<int32_t>(v >> 32));
  return s;
}

void SetDefaultRenderSettings(const RenderSettings& settings) {
  const uint64_t v = static_cast<uint64_t>(static_cast<uint32_t>(settings.threads)) |
                     static_cast<uint64_t>(static_cast<uint32_t>(settings.kernels)) << 32;
  g_defaults.store(v, std::memory_order_relaxed);
}

int32_t ResolveThreadCount(const RenderSettings& settings) {
  if (settings.threads > 0) return std::min(settings.threads, kMaxRenderThreads);
  return std::min(platform::AvailableCpus(), kMaxRenderThreads);
}

}  // namespace render
