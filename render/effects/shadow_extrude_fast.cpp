#include "render/effects/shadow_extrude_fast.h"

#include <algorithm>
#include <cmath>

#include "render/effects/drop_shadow.h"

namespace render {

namespace {

// Positions stay below 2^21 with frames and shifts up to this size, so single precision
// rounds them by at most a quarter pixel, well inside the margins below; anything larger
// goes to the reference loop.
constexpr int32_t kMaxSide = 1 << 20;

inline int64_t FloorPos(float v) {
  if (!(v > -1.0e9f)) return INT32_MIN;
  if (v > 1.0e9f) return INT32_MAX;
  return static_cast<int64_t>(std::floor(v));
}

inline float AlphaAt(const uint32_t* in, int32_t w, int32_t h, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
  return static_cast<float>(in[y * w + x] >> 24);
}

// The columns (or rows) lo .. hi that copies shifted back by up to `step` pixels can
// reach from a box b0 .. b1, widened by two pixels for the rounding of positions.
void Reach(int32_t b0, int32_t b1, float step, int32_t size, int32_t* lo, int32_t* hi) {
  const double sMin = std::min(0.0, static_cast<double>(step));
  const double sMax = std::max(0.0, static_cast<double>(step));
  *lo = static_cast<int32_t>(std::clamp(std::floor(b0 + sMin - 2.0), -1.0, static_cast<double>(size)));
  *hi = static_cast<int32_t>(std::clamp(std::ceil(b1 + sMax + 2.0), -1.0, static_cast<double>(size)));
}

}  // namespace

void ShadowExtrudeFast(uint32_t* out, const uint32_t* in, int32_t w, int32_t h, int32_t type, float gradate,
                       float offset, float dx, float dy, int32_t density, uint32_t colour) {
  if (out == nullptr || in == nullptr || w <= 0 || h <= 0) return;
  const float stepX = dx * offset;
  const float stepY = dy * offset;
  if (w > kMaxSide || h > kMaxSide || !std::isfinite(stepX) || !std::isfinite(stepY) ||
      std::fabs(stepX) > static_cast<float>(kMaxSide) || std::fabs(stepY) > static_cast<float>(kMaxSide)) {
    ShadowExtrude(out, in, w, h, type, gradate, offset, dx, dy, density, colour);
    return;
  }

  // Bounding box of the layer's non-transparent pixels.
  int32_t bx0 = w, by0 = h, bx1 = -1, by1 = -1;
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* row = in + static_cast<size_t>(y) * static_cast<size_t>(w);
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < w; ++x) {
      if ((row[x] >> 24) != 0) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    by0 = std::min(by0, y);
    by1 = y;
    bx0 = std::min(bx0, first);
    bx1 = std::max(bx1, last);
  }

  const uint32_t plain = colour & 0x00FFFFFFu;
  std::fill_n(out, static_cast<size_t>(w) * static_cast<size_t>(h), plain);
  if (bx1 < 0) return;  // a transparent layer casts nothing
  int32_t xLo, xHi, yLo, yHi;
  Reach(bx0, bx1, stepX, w, &xLo, &xHi);
  Reach(by0, by1, stepY, h, &yLo, &yHi);
  xLo = std::max(xLo, 0);
  yLo = std::max(yLo, 0);
  xHi = std::min(xHi, w - 1);
  yHi = std::min(yHi, h - 1);

  // From here on the reference computation, pixel for pixel.
  int64_t n = 1;
  if (type == kShadowLine) {
    n = static_cast<int64_t>(std::clamp(offset, -2.0e9f, 2.0e9f));
    if (offset != offset) n = 0;
    if (n == 0) n = 1;
  }
  const float fn = static_cast<float>(n);
  const float fdensity = static_cast<float>(density);
  for (int32_t y = yLo; y <= yHi; ++y) {
    for (int32_t x = xLo; x <= xHi; ++x) {
      float best = 0.0f;
      for (int64_t k = 1; k <= n; ++k) {
        const float fk = static_cast<float>(k);
        const float sy = static_cast<float>(y) - fk * stepY / fn;
        const float sx = static_cast<float>(x) - fk * stepX / fn;
        const int64_t x0 = FloorPos(sx);
        const int64_t y0 = FloorPos(sy);
        if (x0 + 1 < 0 || y0 + 1 < 0 || x0 >= w || y0 >= h) break;
        const float fx = sx - static_cast<float>(x0);
        const float fy = sy - static_cast<float>(y0);
        const float a00 = AlphaAt(in, w, h, x0, y0);
        const float a10 = AlphaAt(in, w, h, x0 + 1, y0);
        const float a01 = AlphaAt(in, w, h, x0, y0 + 1);
        const float a11 = AlphaAt(in, w, h, x0 + 1, y0 + 1);
        const float top = a00 + (a10 - a00) * fx;
        const float bottom = a01 + (a11 - a01) * fx;
        const float a = top + (bottom - top) * fy;
        const float weight = (fn - fk + 1.0f) * gradate / fn + (100.0f - gradate);
        const float value = weight * a * 0.01f;
        best = std::max(best, value);
      }
      const float level = fdensity * best / 100.0f;
      const int64_t alpha = level < 1.0e15f ? static_cast<int64_t>(level) : 0;
      out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          (static_cast<uint32_t>(alpha & 0xFF) << 24) + plain;
    }
  }
}

}  // namespace render
