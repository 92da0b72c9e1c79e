#include "render/primitives/rect_fill_primitive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/primitives/primitive_helpers.h"
#include "render/primitives/primitive_rows.h"

namespace render {
namespace {

float Sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

}  // namespace

void DrawRectFill(PrimCanvas& canvas, const core::LayerParams& p, const LayerTexture& texture, int threads) {
  const int w = canvas.width, h = canvas.height;
  if (w <= 0 || h <= 0 || canvas.pixels == nullptr) return;
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const int a = ClampAspect(p.PrimAspect);
  const int R = p.ColR, G = p.ColG, B = p.ColB;

  const float k = std::sqrt(0.33333334f);
  const float mn = static_cast<float>(std::min(w, h));
  const float Rc = static_cast<float>(p.PrimRound) * mn / 200;
  // |PrimEmboss| above 100 makes the bevel wider than half the face; the formulas stay
  // finite and the whole face becomes bevel.
  const float e = static_cast<float>(std::abs(int64_t{p.PrimEmboss})) * mn / 200;
  // The bevel softness is kept within 0..100 percent: outside it fx - bx can reach 0.
  const int embossDiffuse = std::clamp(p.PrimEmbossDiffuse, 0, 100);
  const float ed = static_cast<float>(100 - embossDiffuse) / 100;

  float rx = cx, ry = cy;
  if (a > 0) rx = rx * static_cast<float>(100 - a) / 100;
  if (a < 0) ry = ry * static_cast<float>(a + 100) / 100;

  const float dx0 = static_cast<float>(100 - p.PrimDiffuse) * rx / 100;
  const float dy0 = static_cast<float>(100 - p.PrimDiffuse) * ry / 100;

  const float fx = rx + 1 - e * ed, bx = rx - e;
  const float fy = ry + 1 - e * ed, by = ry - e;
  const float ri = Rc * std::min(fx, fy) / std::min(rx, ry);
  const float spec = static_cast<float>(p.PrimSpecular);
  const float lBase = k / 1.4142135f;

  // Alpha starts at 0 beyond rx and ry from the centre and nothing raises it.
  const RasterBox cover = CentredBox(w, h, cx, rx, cy, ry);
  DrawPrimitiveRows(canvas, cover, threads, [&](int32_t y, int32_t x0, int32_t x1, uint32_t* out) {
    const float AY = -(static_cast<float>(y) + 0.5f - cy);
    const float Y = std::fabs(AY);
    for (int x = x0; x < x1; ++x) {
      const float AX = -(static_cast<float>(x) + 0.5f - cx);
      const float X = std::fabs(AX);
      const int tex = texture.Offset(-AX, -AY);

      int alpha = (Y <= ry && X <= rx) ? 255 : 0;
      // Ramps toward the edges. Where alpha is already 0 they are skipped: with no
      // softness the ramp length is 0 and 0 * (1 - inf) has no value.
      if (alpha != 0 && X > dx0)
        alpha = std::max(0, TruncToInt(static_cast<float>(alpha) * (1 - (X - dx0) / (rx - dx0))));
      if (alpha != 0 && Y > dy0)
        alpha = std::max(0, TruncToInt(static_cast<float>(alpha) * (1 - (Y - dy0) / (ry - dy0))));

      if (X > rx - Rc && Y > ry - Rc) {
        const float u = X - rx + Rc, v = Y - ry + Rc;
        if ((u + 1) * (u + 1) + (v + 1) * (v + 1) >= Rc * Rc) {
          if (u * u + v * v >= Rc * Rc) {
            alpha = 0;
          } else {
            const float pp = 2 * (u + v);
            const float qq = u * u + v * v - Rc * Rc;
            alpha = TruncToInt(static_cast<float>(alpha) * (std::sqrt(pp * pp - 8 * qq) - pp) * 0.25f);
          }
        }
      }

      const uint32_t face =
          Brighten(R, G, B, TruncToInt((AX / cx + AY / cy) * 128 * spec / 100 + static_cast<float>(tex)));

      float nx = 0, ny = 0, dq = 0;
      int z = 0;
      if (X >= bx) {
        nx = Sign(AX) / 1.4142135f;
        ny = 0;
        z = 1;
      }
      if (Y >= by) {
        nx = 0;
        ny = Sign(AY) / 1.4142135f;
        z = 2;
      }
      if (X >= bx - ri && Y >= by - ri) {
        const float u = X - bx + ri, v = Y - by + ri;
        const float tx = Sign(AX) * u, ty = Sign(AY) * v;
        dq = tx * tx + ty * ty;
        if (dq >= ri * ri) {
          // At the exact corner point of a square bevel (dq = 0) the direction is
          // undefined; the normal then points straight out of the face.
          const float len = std::sqrt(2 * dq);
          nx = len > 0 ? tx / len : 0.0f;
          ny = len > 0 ? ty / len : 0.0f;
          z = 3;
        } else {
          nx = tx;
          ny = ty;
        }
      }

      uint32_t colour = face;
      if (z != 0) {
        float l = p.PrimEmboss >= 1 ? (nx + ny) * k : -(nx + ny) * k;
        l = l + lBase;
        if (l < 0) l = 0;
        const uint32_t bevel = Brighten(R, G, B, TruncToInt(l * 255 - 128));
        float weight;
        if (z == 1)
          weight = std::fabs((X - bx) * 255 / (fx - bx));
        else if (z == 2)
          weight = std::fabs((Y - by) * 255 / (fy - by));
        else
          weight = std::fabs((std::sqrt(dq) - ri) * 255 / (fx - bx));
        colour = BlendRgb(face, bevel, TruncToInt(std::clamp(weight, 0.0f, 255.0f)));
      }
      out[x] = WithAlpha(colour, alpha);
    }
  });
}

}  // namespace render
