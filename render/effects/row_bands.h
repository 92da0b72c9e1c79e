#pragma once
// Splitting the rows of one layer frame's stages over several workers, where a frame is
// drawn while workers are free (the layer frames every frame shares, drawn before the
// frames start). Rows of these stages are independent, so the bands may run in any order.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "core/parallel_for.h"
#include "render/effects/pass_stop.h"

namespace render {

// What the rows of a layer frame's stages go to: up to `threads` workers, and the pass's
// stop question (may be null), which the stages ask every few rows, so that a pass stops
// within a band of rows rather than at the end of a layer frame. Made from a worker count
// where nothing stops.
struct RowWork {
  RowWork(int32_t threadCount = 1, const std::function<bool()>* stopQuestion = nullptr)
      : threads(threadCount), stop(stopQuestion) {}
  int32_t threads = 1;
  const std::function<bool()>* stop = nullptr;

  // Throws PassStop::Stopped once the pass is told to stop; asked at row y, it asks only
  // every 16 rows.
  void CheckAt(int64_t y) const {
    if ((y & 15) == 0 && stop != nullptr && *stop && (*stop)()) throw PassStop::Stopped{};
  }
};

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
