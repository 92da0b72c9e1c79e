#include "render/primitives/triangle_primitive.h"

#include <algorithm>
#include <cmath>

#include "render/primitives/primitive_helpers.h"
#include "render/primitives/primitive_rows.h"

namespace render {

void DrawTriangle(PrimCanvas& canvas, const core::LayerParams& p, const LayerTexture& texture, int threads) {
  const int w = canvas.width, h = canvas.height;
  if (w <= 0 || h <= 0 || canvas.pixels == nullptr) return;
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const float H = static_cast<float>(h) * static_cast<float>(p.PrimLength) / 100;
  const uint32_t c0 = RgbWord(p.ColR, p.ColG, p.ColB);
  // Without height every row lies below the apex and gets the colour with alpha 0; row 0
  // would otherwise divide 0 by a zero height.
  if (!(H > 0)) {
    DrawPrimitiveRows(canvas, RasterBox{}, threads, [&](int32_t, int32_t x0, int32_t x1, uint32_t* out) {
      std::fill(out + x0, out + x1, c0);
    });
    return;
  }
  const float Bw = static_cast<float>(w) * static_cast<float>(p.PrimWidth) / 200;
  const float dd = 1 - static_cast<float>(p.PrimDiffuse) / 100;
  const float spec = static_cast<float>(p.PrimSpecular);

  // Rows below the apex's height are transparent. Above it a pixel is transparent unless
  // D < inner or D < hw, where |hw - 1| <= |Bw| and inner = (hw - 1) * dd.
  const double bw = std::fabs(static_cast<double>(Bw));
  const RasterBox cover =
      CentredBox(w, h, cx, std::max(bw + 1, bw * std::fabs(static_cast<double>(dd))) + 1, H / 2, H / 2 + 1);
  DrawPrimitiveRows(canvas, cover, threads, [&](int32_t y, int32_t x0, int32_t x1, uint32_t* out) {
    const float fy = static_cast<float>(y);
    if (fy > H) {
      std::fill(out + x0, out + x1, c0);
      return;
    }
    const float hw = fy * Bw / H + 1;
    const float inner = (hw - 1) * dd;
    const float ty = fy - cy + 0.5f;
    for (int x = x0; x < x1; ++x) {
      const int tex = texture.Offset(static_cast<float>(x) - cx + 0.5f, ty);
      const float D = std::fabs(static_cast<float>(x) + 0.5f - cx);
      int alpha = 0;
      if (D < inner)
        alpha = 255;
      else if (D < hw)
        alpha = TruncToInt((1 - (D - inner) / (hw - inner)) * 255);
      int g = hw == 0.0f ? 255 : TruncToInt((255 - D / hw * 255) * spec / 100);
      // The shade stops at 254, whatever the texture adds.
      g = std::clamp(g + tex, 0, 254);
      out[x] = WithAlpha(Brighten(p.ColR, p.ColG, p.ColB, g), alpha);
    }
  });
}

}  // namespace render
