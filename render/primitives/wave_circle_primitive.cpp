#include "render/primitives/wave_circle_primitive.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/primitives/primitive_helpers.h"
#include "render/primitives/primitive_rows.h"

namespace render {

void DrawWaveCircle(PrimCanvas& canvas, const core::LayerParams& p, const LayerTexture& texture,
                    int threads) {
  const int w = canvas.width, h = canvas.height;
  if (w <= 0 || h <= 0 || canvas.pixels == nullptr) return;
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const int a = ClampAspect(p.PrimAspect);

  // 180 / step waves per half turn; a zero step would divide by zero, so it (like a
  // non-finite step) gives no wave at all. A negative step gives the same rim as its
  // magnitude, since only |sin| of the angle is used.
  const float step = p.PrimAngleStep;
  const bool waved = step != 0.0f && std::isfinite(step);
  const float kTheta = waved ? 180 / step : 0.0f;
  const float A = static_cast<float>(p.PrimWidth) / 100;

  float sx = 1, sy = 1;
  if (a > 0) sx = static_cast<float>(100 - a) / 100;
  if (a < 0) sy = static_cast<float>(a + 100) / 100;
  const float Rmax = std::min(cx, cy);
  const float dd = 1 - static_cast<float>(p.PrimDiffuse) * 0.01f;
  const float specScale = static_cast<float>(p.PrimSpecular);

  std::vector<float> colU(static_cast<size_t>(w)), colX(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) {
    colX[static_cast<size_t>(x)] = static_cast<float>(x) - cx + 0.5f;
    colU[static_cast<size_t>(x)] = colX[static_cast<size_t>(x)] / sx;
  }

  // Alpha needs r < Re, and Re is at most (1 + max(0, -A)) * Rmax; |X| <= |u| * sx.
  const double reach = (1 + std::max(0.0, -static_cast<double>(A))) * Rmax;
  const RasterBox cover = CentredBox(w, h, cx, reach * sx, cy, reach * sy);
  DrawPrimitiveRows(canvas, cover, threads, [&](int32_t y, int32_t x0, int32_t x1, uint32_t* out) {
    const float Y = static_cast<float>(y) - cy + 0.5f;
    const float v = Y / sy;
    for (int x = x0; x < x1; ++x) {
      const float u = colU[static_cast<size_t>(x)];
      const int tex = texture.Offset(colX[static_cast<size_t>(x)], Y);
      const float theta = std::fabs(std::atan2(u, v));
      const double wave = waved ? std::fabs(std::sin(static_cast<double>(kTheta * theta))) : 0.0;
      const float r = std::sqrt(u * u + v * v);

      const uint32_t colour =
          Brighten(p.ColR, p.ColG, p.ColB,
                   TruncToInt((-u / cx - v / cy) * 128 * specScale / 100 + static_cast<float>(tex)));

      const double Re = (1 - A * wave) * Rmax;
      int alpha;
      if (Re <= r) {
        alpha = 0;
      } else {
        const double inner = (Re - 1) * dd;
        alpha = r < inner ? 255 : 255 - TruncToInt((r - inner) * 255 / (Re - inner));
      }
      out[x] = WithAlpha(colour, alpha);
    }
  });
}

}  // namespace render
