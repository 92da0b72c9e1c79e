#pragma once
// How the procedural primitives go over their raster: row by row, each row in runs of
// columns, the rows spread over threads. Without a region every pixel is drawn; with one
// only the region's pixels inside the part of the raster the primitive can cover.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/primitives/draw_region.h"
#include "render/primitives/parallel_rows.h"
#include "render/primitives/prim_canvas.h"

namespace render {

// Columns x0 .. x1 - 1 and rows y0 .. y1 - 1 of a raster: for a primitive, the part
// outside which every pixel it draws has alpha 0.
struct RasterBox {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// The indices i of 0 .. n - 1 whose pixel centre lies within `extent` of `centre`
// (|i + 0.5 - centre| < extent), widened by two pixels on each side so that the float
// arithmetic of the primitives can never reach past it. Not a number: all of them.
inline void CentredRange(int32_t n, double centre, double extent, int32_t& first, int32_t& end) {
  first = 0;
  end = n;
  if (!std::isfinite(centre) || !std::isfinite(extent)) return;
  if (extent <= 0) {
    end = 0;
    return;
  }
  const double lo = std::floor(centre - extent - 0.5) - 2, hi = std::ceil(centre + extent - 0.5) + 3;
  first = static_cast<int32_t>(std::clamp(lo, 0.0, static_cast<double>(n)));
  end = static_cast<int32_t>(std::clamp(hi, 0.0, static_cast<double>(n)));
}

// The box of an n-wide, m-high raster within extentX of centreX and extentY of centreY.
inline RasterBox CentredBox(int32_t w, int32_t h, double centreX, double extentX, double centreY,
                            double extentY) {
  RasterBox b;
  CentredRange(w, centreX, extentX, b.x0, b.x1);
  CentredRange(h, centreY, extentY, b.y0, b.y1);
  return b;
}

inline RasterBox WholeRaster(int32_t w, int32_t h) {
  return {0, 0, w, h};
}

// Calls row(y, x0, x1, out) for pixels x0 .. x1 - 1 of row y, where out points at the
// row's first pixel, for the canvas's rows (firstRow .. endRow - 1): for every whole row
// without a region, else for the runs of the canvas region inside `cover` (the rest of
// the raster is left as it is). The rows are spread over up to `threads` threads; `row`
// must write only pixels of the run it gets.
template <class Row>
void DrawPrimitiveRows(const PrimCanvas& canvas, const RasterBox& cover, int threads, const Row& row) {
  const int32_t w = canvas.width, h = canvas.height;
  if (w <= 0 || h <= 0 || canvas.pixels == nullptr) return;
  uint32_t* const pixels = canvas.pixels;
  const DrawRegion* const region = canvas.region;
  const int32_t rows0 = std::max(canvas.firstRow, 0), rows1 = std::min(canvas.endRow, h);
  if (region == nullptr) {
    if (rows1 <= rows0) return;
    ParallelRows(rows1 - rows0, threads, [&](int32_t first, int32_t last) {
      for (int32_t y = rows0 + first; y < rows0 + last; ++y)
        row(y, 0, w, pixels + static_cast<size_t>(y) * static_cast<size_t>(w));
    });
    return;
  }
  const int32_t y0 = std::max({cover.y0, rows0, 0}), y1 = std::min({cover.y1, rows1, h, region->Height()});
  const int32_t x0 = std::max(cover.x0, 0), x1 = std::min({cover.x1, w, region->Width()});
  if (y1 <= y0 || x1 <= x0) return;
  ParallelRows(y1 - y0, threads, [&](int32_t first, int32_t last) {
    for (int32_t y = y0 + first; y < y0 + last; ++y) {
      uint32_t* const out = pixels + static_cast<size_t>(y) * static_cast<size_t>(w);
      region->ForEachRun(y, x0, x1, [&](int32_t a, int32_t b) { row(y, a, b, out); });
    }
  });
}

}  // namespace render
