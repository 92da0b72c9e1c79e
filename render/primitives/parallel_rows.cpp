#include "render/primitives/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace render {

namespace {
// Rows per band: small enough that bands of uneven cost balance over the threads.
constexpr int32_t kBandRows = 8;
}  // namespace

void ParallelRows(int32_t height, int32_t threads,
                  const std::function<void(int32_t first, int32_t last)>& body) {
  if (height <= 0) return;
  const int32_t bands = (height + kBandRows - 1) / kBandRows;
  const int32_t workers = std::clamp(threads, 1, bands);
  if (workers == 1) {
    body(0, height);
    return;
  }
  std::atomic<int32_t> next{0};
  auto run = [&] {
    for (int32_t b = next.fetch_add(1, std::memory_order_relaxed); b < bands;
         b = next.fetch_add(1, std::memory_order_relaxed))
      body(b * kBandRows, std::min(height, (b + 1) * kBandRows));
  };
  std::vector<std::thread> pool;
  pool.reserve(static_cast<size_t>(workers - 1));
  try {
    for (int32_t t = 1; t < workers; ++t) pool.emplace_back(run);
  } catch (...) {
    // No more threads to be had: the ones that started and this one do the work.
  }
  run();
  for (std::thread& t : pool) t.join();
}

}  // namespace render
