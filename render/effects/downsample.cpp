#include "render/effects/downsample.h"

#include <algorithm>
#include <atomic>

#include "core/parallel_for.h"
#include "render/effects/kernel_table.h"

namespace render {

void DownsampleBlocksLiteral(const uint32_t* src, int32_t srcStride, uint32_t* dst, int32_t dstStride,
                             int32_t outW, int32_t outH, int32_t f) {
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

namespace {

constexpr uint32_t kReciprocalShift = kBlockReciprocalShift;
constexpr uint32_t Reciprocal(uint32_t n) {
  return BlockReciprocal(n);
}
constexpr uint32_t kReciprocals[17] = {
    Reciprocal(0),  Reciprocal(1),  Reciprocal(2),  Reciprocal(3),  Reciprocal(4),  Reciprocal(5),
    Reciprocal(6),  Reciprocal(7),  Reciprocal(8),  Reciprocal(9),  Reciprocal(10), Reciprocal(11),
    Reciprocal(12), Reciprocal(13), Reciprocal(14), Reciprocal(15), Reciprocal(16)};

}  // namespace

uint32_t DivideBlockSum(uint32_t s, uint32_t n) {
  return (s * kReciprocals[n]) >> kReciprocalShift;
}

void DownsampleBlocks(const uint32_t* src, int32_t srcStride, uint32_t* dst, int32_t dstStride, int32_t outW,
                      int32_t outH, int32_t f) {
  Kernels().downsampleBlocks(src, srcStride, dst, dstStride, outW, outH, f);
}

void DownsampleBlocksScalar(const uint32_t* src, int32_t srcStride, uint32_t* dst, int32_t dstStride,
                            int32_t outW, int32_t outH, int32_t f) {
  if (f == 1) {
    // A block of one pixel: itself, or transparent black.
    for (int32_t y = 0; y < outH; ++y) {
      const uint32_t* in = src + static_cast<int64_t>(y) * srcStride;
      uint32_t* out = dst + static_cast<int64_t>(y) * dstStride;
      for (int32_t x = 0; x < outW; ++x) out[x] = (in[x] >> 24) == 0 ? 0u : in[x];
    }
    return;
  }
  if (f > 4) {
    DownsampleBlocksLiteral(src, srcStride, dst, dstStride, outW, outH, f);
    return;
  }
  for (int32_t oy = 0; oy < outH; ++oy) {
    uint32_t* out = dst + static_cast<int64_t>(oy) * dstStride;
    const uint32_t* block = src + static_cast<int64_t>(oy) * f * srcStride;
    for (int32_t ox = 0; ox < outW; ++ox, block += f) {
      uint32_t sa = 0, sr = 0, sg = 0, sb = 0, n = 0;
      for (int32_t by = 0; by < f; ++by) {
        const uint32_t* row = block + static_cast<int64_t>(by) * srcStride;
        for (int32_t bx = 0; bx < f; ++bx) {
          const uint32_t p = row[bx];
          const uint32_t a = p >> 24;
          // Summed without a branch: a transparent pixel adds zeros.
          const uint32_t keep = a == 0 ? 0u : 0xFFu;
          sa += a;
          sr += (p >> 16) & keep;
          sg += (p >> 8) & keep;
          sb += p & keep;
          n += keep & 1u;
        }
      }
      const uint32_t q = kReciprocals[n];
      out[ox] = n == 0 ? 0u
                       : (sa * q >> kReciprocalShift) << 24 | (sr * q >> kReciprocalShift) << 16 |
                             (sg * q >> kReciprocalShift) << 8 | (sb * q >> kReciprocalShift);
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
