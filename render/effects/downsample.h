#pragma once
// Reduction of an oversampled render to output size: each output pixel is the average of
// the f x f block it covers, taken over the block's pixels whose alpha is not 0 only
// (A, R, G and B each summed over those and divided by their count, truncating). A block
// with no such pixel gives transparent black; one opaque pixel alone gives its colour.
#include <cstdint>
#include <functional>

#include "core/layer_bitmap.h"

namespace render {

// src: (outW * f) x (outH * f) pixels, rows srcStride pixels apart; dst: outW x outH
// pixels, rows dstStride apart. f >= 1.
void DownsampleBlocks(const uint32_t* src, int32_t srcStride, uint32_t* dst, int32_t dstStride, int32_t outW,
                      int32_t outH, int32_t f);

// The plain loop, with a division per channel: the reference DownsampleBlocks equals.
void DownsampleBlocksLiteral(const uint32_t* src, int32_t srcStride, uint32_t* dst, int32_t dstStride,
                             int32_t outW, int32_t outH, int32_t f);

// floor(s / n) for 1 <= n <= 16 and 0 <= s <= 16 * 255 (the sums of a block of at most
// 4 x 4 pixels): s times a rounded-up reciprocal of n, shifted back.
uint32_t DivideBlockSum(uint32_t s, uint32_t n);

// That reciprocal: ceil(2^20 / n) (0 for 0). (s * it) >> 20 is floor(s / n) while
// s * (it * n - 2^20) < 2^20, which holds for every s up to 2^20 / 16.
constexpr uint32_t kBlockReciprocalShift = 20;
constexpr uint32_t BlockReciprocal(uint32_t n) {
  return n == 0 ? 0 : ((uint32_t{1} << kBlockReciprocalShift) + n - 1) / n;
}

// DownsampleBlocks in its plain form (a block's sums in one pass, divided through the
// reciprocals), and sixteen outputs at a time with AVX-512 for blocks of 2 x 2 and 4 x 4
// where it was compiled in (kernel_table.h chooses).
void DownsampleBlocksScalar(const uint32_t* src, int32_t srcStride, uint32_t* dst, int32_t dstStride,
                            int32_t outW, int32_t outH, int32_t f);
void DownsampleBlocksAvx512(const uint32_t* src, int32_t srcStride, uint32_t* dst, int32_t dstStride,
                            int32_t outW, int32_t outH, int32_t f);

// The whole raster reduced by f (its size must be a multiple of f; remainders are
// dropped). Returns an empty raster when f < 1 or memory cannot be had.
core::LayerBitmap Downsample(const core::LayerBitmap& src, int32_t f);

// The w x h rectangle at (x, y) of src (inside it) reduced by f, in bands of output rows
// spread over up to `threads` workers; the same pixels as Downsample. `stop`, when given,
// is asked before each band; once it answers true an empty raster is returned. Empty too
// when f < 1, the result would have no pixel, or memory cannot be had.
core::LayerBitmap DownsampleRect(const core::LayerBitmap& src, int32_t x, int32_t y, int32_t w, int32_t h,
                                 int32_t f, int32_t threads, const std::function<bool()>& stop = {});

}  // namespace render
