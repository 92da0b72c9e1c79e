#pragma once
// How a render pass runs: how many threads render the frames, and whether the kernels
// run their exact fast forms or the plain reference loops. Both choices give the same
// pixels; the reference loops exist to check the fast ones and to measure them.
#include <cstdint>

namespace render {

enum class KernelChoice : int32_t {
  kFast = 0,     // running sums, constant-time windows, reuse of identical frames
  kLiteral = 1,  // the plain per-pixel loops
};

struct RenderSettings {
  int32_t threads = 0;  // 0: one per core
  KernelChoice kernels = KernelChoice::kFast;
};

// The process-wide defaults, chosen once at start-up (command line, preferences) and read
// by every render pass that is not given settings of its own. Reading and writing are
// atomic, so a pass on the render thread never sees a half-written value.
RenderSettings DefaultRenderSettings();
void SetDefaultRenderSettings(const RenderSettings& settings);

// More threads than this are never started for one pass.
inline constexpr int32_t kMaxRenderThreads = 1024;

// The thread count a pass uses: settings.threads when positive, else the core count
// (at least 1), at most kMaxRenderThreads.
int32_t ResolveThreadCount(const RenderSettings& settings);

}  // namespace render
