#pragma once
// How a render pass runs: how many threads render the frames, whether the kernels run
// their exact fast forms or the plain reference loops (both give the same pixels; the
// reference loops exist to check the fast ones and to measure them), and who may stop the
// pass or watch its progress.
#include <cstdint>
#include <functional>

namespace render {

enum class KernelChoice : int32_t {
  kFast = 0,     // running sums, constant-time windows, reuse of identical frames
  kLiteral = 1,  // the plain per-pixel loops
};

struct RenderSettings {
  RenderSettings(int32_t threadCount = 0, KernelChoice kernelChoice = KernelChoice::kFast)
      : threads(threadCount), kernels(kernelChoice) {}

  int32_t threads = 0;  // 0: one per CPU the process may use (platform::AvailableCpus)
  KernelChoice kernels = KernelChoice::kFast;
  // Asked between work items (before each primitive, each frame of a layer and each band
  // of the composition); once it answers true the pass stops at the next one (see
  // RenderAllFrames). Empty: the pass always runs to its end. The background pass stops
  // on an edit, an export on its cancel token. Called from several threads at once.
  std::function<bool()> stop;
  // Told after each frame of a layer is rendered: the frames rendered so far and all the
  // frames of layers this pass renders. Called from several threads at once, so a
  // smaller count may arrive after a larger one.
  std::function<void(int32_t done, int32_t total)> progress;
};

// The process-wide defaults, chosen once at start-up (command line, preferences) and read
// by every render pass that is not given settings of its own. Reading and writing are
// atomic, so a pass on the render thread never sees a half-written value. Only the thread
// count and the kernel choice are kept; the defaults never stop and report nothing.
RenderSettings DefaultRenderSettings();
void SetDefaultRenderSettings(const RenderSettings& settings);

// More threads than this are never started for one pass.
inline constexpr int32_t kMaxRenderThreads = 1024;

// The thread count a pass uses: settings.threads when positive, else the CPUs the
// process may use (its affinity mask and CPU quota, at least 1), at most
// kMaxRenderThreads.
int32_t ResolveThreadCount(const RenderSettings& settings);

}  // namespace render
