#include "render/effects/diffuse_blur_fast.h"

#include <algorithm>
#include <vector>

#include "render/effects/alpha_bounds.h"
#include "render/effects/color_accumulator.h"
#include "render/effects/diffuse_blur.h"
#include "render/effects/row_bands.h"

namespace render {

namespace {

// Same bound as the reference blur: shifts beyond it only reach further outside.
constexpr int64_t kFarShift = int64_t{1} << 30;

// Column sums of the five counters over a band of rows.
struct ColumnSums {
  std::vector<uint64_t> a, r, g, b, n;
  explicit ColumnSums(size_t w) : a(w, 0), r(w, 0), g(w, 0), b(w, 0), n(w, 0) {}

  void Clear() {
    std::fill(a.begin(), a.end(), 0);
    std::fill(r.begin(), r.end(), 0);
    std::fill(g.begin(), g.end(), 0);
    std::fill(b.begin(), b.end(), 0);
    std::fill(n.begin(), n.end(), 0);
  }

  // sign +1 adds the row, -1 takes it away again (unsigned wrap-around cancels exactly).
  void Apply(const uint32_t* row, size_t w, uint64_t sign) {
    for (size_t x = 0; x < w; ++x) {
      const uint32_t c = row[x];
      const uint64_t alpha = c >> 24;
      const uint64_t m = alpha != 0 ? sign : 0;  // transparent pixels add only to the count
      a[x] += alpha * sign;
      r[x] += ((c >> 16) & 0xFFu) * m;
      g[x] += ((c >> 8) & 0xFFu) * m;
      b[x] += (c & 0xFFu) * m;
      n[x] += m;
    }
  }
};

}  // namespace

void DiffuseBlurFast(uint32_t* out, const uint32_t* in, const uint32_t* alphaLimit, uint32_t edge,
                     int32_t shiftX, int32_t shiftY, int32_t w, int32_t h, int32_t diffuse) {
  DiffuseBlurFastRadius(out, in, alphaLimit, edge, shiftX, shiftY, w, h, DiffuseRadius(w, diffuse), 1);
}

void DiffuseBlurFastRadius(uint32_t* out, const uint32_t* in, const uint32_t* alphaLimit, uint32_t edge,
                           int32_t shiftX, int32_t shiftY, int32_t w, int32_t h, int32_t radius,
                           const RowWork& rows) {
  if (out == nullptr || in == nullptr || w <= 0 || h <= 0) return;
  const int64_t r = std::max(radius, 0);
  const int64_t side = 2 * r + 1;
  const uint64_t samples = static_cast<uint64_t>(side) * static_cast<uint64_t>(side);
  const int64_t sx = std::clamp<int64_t>(shiftX, -kFarShift, kFarShift);
  const int64_t sy = std::clamp<int64_t>(shiftY, -kFarShift, kFarShift);
  const size_t width = static_cast<size_t>(w);

  // With a transparent edge, a window that misses every non-transparent pixel of `in`
  // averages to 0 (no opaque sample), so only the rows and columns whose windows can reach
  // the bounding box of those pixels are computed; the rest of `out` is 0.
  int64_t yFirst = 0, yLast = h - 1, xFirst = 0, xLast = w - 1;
  if ((edge >> 24) == 0) {
    const AlphaBounds b = FindAlphaBounds(in, static_cast<int32_t>(w), static_cast<int32_t>(h));
    const int64_t bx0 = b.x0, by0 = b.y0, bx1 = b.x1, by1 = b.y1;
    // Window of pixel y: rows y + sy - r .. y + sy + r.
    yFirst = std::max<int64_t>(0, by0 - sy - r);
    yLast = std::min<int64_t>(h - 1, by1 - sy + r);
    xFirst = std::max<int64_t>(0, bx0 - sx - r);
    xLast = std::min<int64_t>(w - 1, bx1 - sx + r);
    std::fill_n(out, width * static_cast<size_t>(h), 0u);
    if (bx1 < 0 || yFirst > yLast || xFirst > xLast) return;
  }

  // Bands of rows, each with sums of its own (started afresh from its window's rows).
  const int32_t bandRows = static_cast<int32_t>(std::clamp<int64_t>(4 * side, 32, INT32_MAX));
  ForRowBands(static_cast<int32_t>(yFirst), static_cast<int32_t>(yLast + 1), bandRows, rows.threads,
              [&](int32_t band0, int32_t band1, int32_t) {
                ColumnSums cols(width);
                // Prefix sums along the row: pa[x] = sum of columns 0 .. x - 1.
                std::vector<uint64_t> pa(width + 1, 0), pr(width + 1, 0), pg(width + 1, 0), pb(width + 1, 0),
                    pn(width + 1, 0);
                // Rows lo .. hi are in the column sums; lo > hi means none.
                int64_t lo = 0, hi = -1;

                for (int64_t y = band0; y < band1; ++y) {
                  rows.CheckAt(y - band0);
                  // Both ends of the clipped window only move down as y grows.
                  const int64_t rowLo = std::max<int64_t>(y + sy - r, 0);
                  const int64_t rowHi = std::min<int64_t>(y + sy + r, h - 1);
                  const uint64_t rowsInside = rowHi >= rowLo ? static_cast<uint64_t>(rowHi - rowLo + 1) : 0;
                  if (rowsInside > 0) {
                    if (lo > hi || rowLo > hi) {
                      if (lo <= hi) cols.Clear();
                      lo = rowLo;
                      hi = rowLo - 1;
                    }
                    while (hi < rowHi) cols.Apply(in + (++hi) * w, width, 1);
                    while (lo < rowLo) cols.Apply(in + (lo++) * w, width, ~uint64_t{0});
                    for (size_t x = 0; x < width; ++x) {
                      pa[x + 1] = pa[x] + cols.a[x];
                      pr[x + 1] = pr[x] + cols.r[x];
                      pg[x + 1] = pg[x] + cols.g[x];
                      pb[x + 1] = pb[x] + cols.b[x];
                      pn[x + 1] = pn[x] + cols.n[x];
                    }
                  }

                  uint32_t* dst = out + y * w;
                  const uint32_t* limitRow = alphaLimit != nullptr ? alphaLimit + y * w : nullptr;
                  for (int64_t x = xFirst; x <= xLast; ++x) {
                    const int64_t colLo = std::max<int64_t>(x + sx - r, 0);
                    const int64_t colHi = std::min<int64_t>(x + sx + r, w - 1);
                    ColorAccumulator acc;
                    uint64_t inside = 0;
                    if (rowsInside > 0 && colHi >= colLo) {
                      const size_t l = static_cast<size_t>(colLo), e = static_cast<size_t>(colHi) + 1;
                      acc.alphaSum = pa[e] - pa[l];
                      acc.redSum = pr[e] - pr[l];
                      acc.greenSum = pg[e] - pg[l];
                      acc.blueSum = pb[e] - pb[l];
                      acc.opaqueCount = pn[e] - pn[l];
                      inside = rowsInside * static_cast<uint64_t>(colHi - colLo + 1);
                    }
                    // Every position outside the buffer reads the edge pixel.
                    acc.sampleCount = inside;
                    acc.AddMany(edge, samples - inside);
                    uint32_t c = acc.Average();
                    if (limitRow != nullptr) {
                      const uint32_t limit = limitRow[x] >> 24;
                      c = (std::min(c >> 24, limit) << 24) | (c & 0x00FFFFFFu);
                    }
                    dst[x] = c;
                  }
                }
              });
}

}  // namespace render
