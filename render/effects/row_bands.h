#pragma once
// Splitting the rows of one layer frame's stages over several workers, where a frame is
// drawn while workers are free (the layer frames every frame shares, drawn before the
// frames start). Rows of these stages are independent, so the bands may run in any order.
#include <algorithm>
#include <cstdint>

#include "core/parallel_for.h"

namespace render {

// Calls body(y0, y1, worker) for bands of about bandRows rows that cover first .. end - 1
// once each, on up to `threads` workers (worker numbers below `threads`, distinct among
// the bands running at once). One thread, or one band: a single call on this thread.
template <typename Body>
void ForRowBands(int32_t first, int32_t end, int32_t bandRows, int32_t threads, const Body& body) {
  if (end <= first) return;
  bandRows = std::max(bandRows, 1);
  const int64_t bands = (int64_t{end} - first + bandRows - 1) / bandRows;
  if (threads <= 1 || bands <= 1) {
    body(first, end, 0);
    return;
  }
  core::ParallelFor(static_cast<size_t>(bands), threads, [&](size_t band, int32_t worker) {
    const int32_t y0 = first + static_cast<int32_t>(band) * bandRows;
    body(y0, std::min(end, y0 + bandRows), worker);
  });
}

}  // namespace render
