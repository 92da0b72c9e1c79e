#include "render/effects/diffuse_blur.h"

#include <algorithm>

#include "render/effects/color_accumulator.h"

namespace render {

namespace {

// Shifts beyond this reach far outside any buffer; clamping them keeps every position
// computation inside int64 without changing which positions are inside.
constexpr int64_t kFarShift = int64_t{1} << 30;
// Radius cap: keeps the 64-bit sums of a window (side^2 * 255) from wrapping. Only a
// diffuse of millions of percent reaches it.
constexpr int64_t kMaxRadius = int64_t{1} << 24;

}  // namespace

int32_t DiffuseRadius(int32_t w, int32_t diffuse) {
  const int64_t r = static_cast<int64_t>(w / 8) * diffuse / 100;
  return static_cast<int32_t>(std::clamp<int64_t>(r, 0, kMaxRadius));
}

void DiffuseBlur(uint32_t* out, const uint32_t* in, const uint32_t* alphaLimit, uint32_t edge, int32_t shiftX,
                 int32_t shiftY, int32_t w, int32_t h, int32_t diffuse) {
  if (out == nullptr || in == nullptr || w <= 0 || h <= 0) return;
  const int64_t r = DiffuseRadius(w, diffuse);
  const int64_t side = 2 * r + 1;
  const int64_t sx = std::clamp<int64_t>(shiftX, -kFarShift, kFarShift);
  const int64_t sy = std::clamp<int64_t>(shiftY, -kFarShift, kFarShift);

  for (int64_t y = 0; y < h; ++y) {
    // Window rows y + sy - r .. y + sy + r; those outside the buffer read only `edge`.
    const int64_t top = y + sy - r;
    const int64_t bottom = y + sy + r;
    const int64_t rowLo = std::max<int64_t>(top, 0);
    const int64_t rowHi = std::min<int64_t>(bottom, h - 1);
    const int64_t rowsInside = rowHi >= rowLo ? rowHi - rowLo + 1 : 0;
    const uint64_t edgeRows = static_cast<uint64_t>(side - rowsInside);

    for (int64_t x = 0; x < w; ++x) {
      const int64_t left = x + sx - r;
      const int64_t right = x + sx + r;
      const int64_t colLo = std::max<int64_t>(left, 0);
      const int64_t colHi = std::min<int64_t>(right, w - 1);
      const int64_t colsInside = colHi >= colLo ? colHi - colLo + 1 : 0;

      ColorAccumulator acc;
      acc.AddMany(edge, edgeRows * static_cast<uint64_t>(side));
      if (colsInside > 0) {
        const uint64_t edgeCols = static_cast<uint64_t>(side - colsInside);
        for (int64_t yy = rowLo; yy <= rowHi; ++yy) {
          const uint32_t* row = in + yy * w;
          acc.AddMany(edge, edgeCols);
          for (int64_t xx = colLo; xx <= colHi; ++xx) acc.Add(row[xx]);
        }
      } else {
        acc.AddMany(edge, static_cast<uint64_t>(rowsInside * side));
      }

      uint32_t c = acc.Average();
      if (alphaLimit != nullptr) {
        const uint32_t limit = alphaLimit[y * w + x] >> 24;
        c = (std::min(c >> 24, limit) << 24) | (c & 0x00FFFFFFu);
      }
      out[y * w + x] = c;
    }
  }
}

}  // namespace render
