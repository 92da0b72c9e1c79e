#include "render/effects/downsample.h"

#include <algorithm>
#include <atomic>

#include "core/parallel_for.h"

namespace render {

void DownsampleBlocks(const uint32_t* src, int32_t srcStride, uint32_t* dst, int32_t dstStride, int32_t outW,
                      int32_t outH, int32_t f) {
  for (int32_t oy = 0; oy < outH; ++oy) {
    uint32_t* out = dst + static_cast<int64_t>(oy) * dstStride;
    for (int32_t ox = 0; ox < outW; ++ox) {
      uint32_t sa = 0, sr = 0, sg = 0, sb = 0, n = 0;
      for (int32_t by = 0; by < f; ++by) {
        const uint32_t* row =
            src + (static_cast<int64_t>(oy) * f + by) * srcStride + static_cast<int64_t>(ox) * f;
        for (int32_t bx = 0; bx < f; ++bx) {
          const uint32_t p = row[bx];
          if ((p >> 24) == 0) continue;
          sa += p >> 24;
          sr += (p >> 16) & 0xFF;
          sg += (p >> 8) & 0xFF;
          sb += p & 0xFF;
          ++n;
        }
      }
      out[ox] = n == 0 ? 0u : (sa / n) << 24 | (sr / n) << 16 | (sg / n) << 8 | (sb / n);
    }
  }
}

core::LayerBitmap Downsample(const core::LayerBitmap& src, int32_t f) {
  core::LayerBitmap out;
  if (f < 1 || src.Empty()) return out;
  const int32_t w = src.width / f;
  const int32_t h = src.height / f;
  if (!out.Allocate(w, h) || out.Empty()) return core::LayerBitmap();
  DownsampleBlocks(src.pixels.data(), src.width, out.pixels.data(), out.width, w, h, f);
  return out;
}

core::LayerBitmap DownsampleRect(const core::LayerBitmap& src, int32_t x, int32_t y, int32_t w, int32_t h,
                                 int32_t f, int32_t threads, const std::function<bool()>& stop) {
  core::LayerBitmap out;
  if (f < 1 || w / f <= 0 || h / f <= 0) return out;
  if (!out.Allocate(w / f, h / f)) return core::LayerBitmap();
  const uint32_t* from = src.pixels.data() + static_cast<int64_t>(y) * src.width + x;
  // Bands of output rows are independent.
  constexpr int32_t kBandRows = 64;
  const int32_t bands = (out.height + kBandRows - 1) / kBandRows;
  std::atomic<bool> stopped{false};
  core::ParallelFor(static_cast<size_t>(bands), threads, [&](size_t band, int32_t) {
    if (stop && (stopped.load(std::memory_order_relaxed) || stop())) {
      stopped.store(true, std::memory_order_relaxed);
      return;
    }
    const int32_t oy = static_cast<int32_t>(band) * kBandRows;
    DownsampleBlocks(from + static_cast<int64_t>(oy) * f * src.width, src.width,
                     out.pixels.data() + static_cast<int64_t>(oy) * out.width, out.width, out.width,
                     std::min(kBandRows, out.height - oy), f);
  });
  if (stopped.load(std::memory_order_relaxed)) return core::LayerBitmap();
  return out;
}

}  // namespace render
