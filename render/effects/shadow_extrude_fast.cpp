#include "render/effects/shadow_extrude_fast.h"

#include <algorithm>
#include <cmath>

#include "render/effects/alpha_bounds.h"
#include "render/effects/drop_shadow.h"
#include "render/effects/row_bands.h"
#include "render/effects/shadow_extrude_pixel.h"

namespace render {

namespace {

// Positions stay below 2^21 with frames and shifts up to this size, so single precision
// rounds them by at most a quarter pixel, well inside the margins below; anything larger
// goes to the reference loop.
constexpr int32_t kMaxSide = 1 << 20;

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
  ShadowExtrudeFast(out, in, w, h, type, gradate, offset, dx, dy, density, colour, 0, 0, 1);
}

void ShadowExtrudeFast(uint32_t* out, const uint32_t* in, int32_t w, int32_t h, int32_t type, float gradate,
                       float offset, float dx, float dy, int32_t density, uint32_t colour, int32_t originX,
                       int32_t originY, int32_t threads) {
  if (out == nullptr || in == nullptr || w <= 0 || h <= 0) return;
  const float stepX = dx * offset;
  const float stepY = dy * offset;
  if (w > kMaxSide || h > kMaxSide || originX > kMaxSide || originY > kMaxSide || originX < 0 ||
      originY < 0 || !std::isfinite(stepX) || !std::isfinite(stepY) ||
      std::fabs(stepX) > static_cast<float>(kMaxSide) || std::fabs(stepY) > static_cast<float>(kMaxSide)) {
    ExtrudeSetup setup = MakeExtrudeSetup(type, gradate, offset, dx, dy, density);
    setup.originX = originX;
    setup.originY = originY;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
            (ExtrudedAlpha(in, w, h, x, y, setup) << 24) + (colour & 0x00FFFFFFu);
    return;
  }

  // Bounding box of the layer's non-transparent pixels.
  const AlphaBounds b = FindAlphaBounds(in, w, h);

  const uint32_t plain = colour & 0x00FFFFFFu;
  std::fill_n(out, static_cast<size_t>(w) * static_cast<size_t>(h), plain);
  if (b.Empty()) return;  // a transparent layer casts nothing
  int32_t xLo, xHi, yLo, yHi;
  Reach(b.x0, b.x1, stepX, w, &xLo, &xHi);
  Reach(b.y0, b.y1, stepY, h, &yLo, &yHi);
  xLo = std::max(xLo, 0);
  yLo = std::max(yLo, 0);
  xHi = std::min(xHi, w - 1);
  yHi = std::min(yHi, h - 1);

  // Inside the reachable box, the reference computation pixel for pixel.
  ExtrudeSetup setup = MakeExtrudeSetup(type, gradate, offset, dx, dy, density);
  setup.originX = originX;
  setup.originY = originY;
  ForRowBands(yLo, yHi + 1, 16, threads, [&](int32_t y0, int32_t y1, int32_t) {
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = xLo; x <= xHi; ++x)
        out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
            (ExtrudedAlpha(in, w, h, x, y, setup) << 24) + plain;
  });
}

}  // namespace render
