#pragma once
// Reading the source raster at a source position given by the layout transform:
// bilinear interpolation for mild zooms, a box filter (with thinned taps for strong
// reductions) when the reduction radius is 2 or more.
#include <cstdint>
#include <optional>

#include "render/effects/alpha_bounds.h"

namespace render {

// A read-only view of a source raster whose rows are `width` pixels apart.
struct SourceView {
  SourceView() = default;
  SourceView(const uint32_t* p, int32_t w, int32_t h, std::optional<AlphaBounds> b = std::nullopt)
      : pixels(p), width(w), height(h), bounds(b) {}

  const uint32_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  // The box of its pixels whose alpha is not 0, where the caller has found it once for a
  // source that many frames sample; the fast effect chain looks for itself otherwise.
  std::optional<AlphaBounds> bounds;

  bool Inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t At(int64_t x, int64_t y) const { return pixels[y * width + x]; }
};

// The colour of source pixel (0, 0) with alpha 0: what bilinear sampling reads outside
// the source, so edges fade out in the colour of the picture's corner.
uint32_t EdgeColor(const SourceView& src);

// Bilinear blend of four neighbours with fractions fx, fy in [0, 1). Every lerp is done
// in double and rounded to float; a neighbour with alpha 0 never lends its colour.
// Channels and alpha are truncated to integers and masked to eight bits.
uint32_t SampleBilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, double fx, double fy);

// Bilinear sample at source position (qx, qy) (pixel centres at +0.5); neighbours outside
// the source read as `edge`.
uint32_t SampleBilinearAt(const SourceView& src, double qx, double qy, uint32_t edge);

// Tap step of the box filter: every pixel up to radius 10, beyond it every
// trunc(sqrt(r))-th row and column.
int32_t BoxFilterStep(int32_t r);

// Box-filter sample of radius r >= 2 centred on (trunc(qx), trunc(qy)); taps outside the
// source count as transparent samples.
uint32_t SampleBox(const SourceView& src, double qx, double qy, int32_t r);

// The taps of that sample: every step-th pixel from centre - r to centre + r, taps of them
// per row and per column; those with k = row0 .. row1 (rows) and col0 .. col1 (columns)
// lie inside the source (none when row1 < row0 or col1 < col0), at
// (cx - r + k * step, cy - r + k * step). False for a position that is not a number.
struct BoxTaps {
  int64_t cx = 0, cy = 0, step = 1, taps = 1;
  int64_t row0 = 0, row1 = -1, col0 = 0, col1 = -1;
};
bool FindBoxTaps(const SourceView& src, double qx, double qy, int32_t r, BoxTaps* out);

// The sampler of the effect chain: bilinear when r < 2, else the box filter.
inline uint32_t SampleSource(const SourceView& src, double qx, double qy, int32_t r, uint32_t edge) {
  return r < 2 ? SampleBilinearAt(src, qx, qy, edge) : SampleBox(src, qx, qy, r);
}

}  // namespace render
