#include "render/primitives/line_primitive.h"

#include <algorithm>
#include <cmath>

#include "render/primitives/primitive_helpers.h"
#include "render/primitives/primitive_rows.h"

namespace render {

void DrawLine(PrimCanvas& canvas, const core::LayerParams& p, int threads) {
  const int w = canvas.width, h = canvas.height;
  if (w <= 0 || h <= 0 || canvas.pixels == nullptr) return;
  const float cx = static_cast<float>(w) / 2;
  const float r = static_cast<float>(w) * static_cast<float>(p.PrimWidth) / 400;
  const float yl = std::max(static_cast<float>(h) * static_cast<float>(p.PrimLength) / 100 - r, r);
  const float ri = (r - 1) * (1 - static_cast<float>(p.PrimDiffuse) / 100);
  const uint32_t c0 = RgbWord(p.ColR, p.ColG, p.ColB);

  // d < r needs |x + 0.5 - cx| < r, and y + 0.5 within r of r .. yl: below yl + r.
  const RasterBox cover = CentredBox(w, h, cx, r, yl / 2, yl / 2 + r);
  DrawPrimitiveRows(canvas, cover, threads, [&](int32_t y, int32_t x0, int32_t x1, uint32_t* out) {
    const float Y = static_cast<float>(y) + 0.5f;
    // Clamped into r..yl; yl >= r, so this is well ordered even for r <= 0.
    const float ya = Y < r ? r : (Y > yl ? yl : Y);
    const float dy = Y - ya;
    for (int x = x0; x < x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx;
      const float d = std::sqrt(dx * dx + dy * dy);
      // d >= r also covers a zero or negative thickness: nothing is drawn then.
      if (!(d < r)) {
        out[x] = c0;
        continue;
      }
      const int g = std::clamp(PercentOf(TruncToInt(255 - d / r * 255), p.PrimSpecular), 0, 255);
      const int alpha = d < ri ? 255 : 255 - TruncToInt((d - ri) * 255 / (r - ri));
      out[x] = WithAlpha(Brighten(p.ColR, p.ColG, p.ColB, g), alpha);
    }
  });
}

}  // namespace render
