#include "render/primitives/parallel_rows.h"

#include <algorithm>

#include "core/parallel_for.h"

namespace render {

namespace {
// Rows per band: small enough that bands of uneven cost balance over the threads.
constexpr int32_t kBandRows = 8;
}  // namespace

void ParallelRows(int32_t height, int32_t threads,
                  const std::function<void(int32_t first, int32_t last)>& body) {
  if (height <= 0) return;
  const int32_t bands = (height + kBandRows - 1) / kBandRows;
  core::ParallelFor(static_cast<size_t>(bands), threads, [&](size_t band, int32_t) {
    const int32_t b = static_cast<int32_t>(band);
    body(b * kBandRows, std::min(height, (b + 1) * kBandRows));
  });
}

}  // namespace render
