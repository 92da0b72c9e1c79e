#include "render/primitives/rect_primitive.h"

#include <algorithm>
#include <cmath>

#include "render/primitives/primitive_helpers.h"
#include "render/primitives/primitive_rows.h"

namespace render {

void DrawRect(PrimCanvas& canvas, const core::LayerParams& p, int threads) {
  const int w = canvas.width, h = canvas.height;
  if (w <= 0 || h <= 0 || canvas.pixels == nullptr) return;
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const int a = ClampAspect(p.PrimAspect);

  float rx = cx + 0.5f, ry = cy + 0.5f;
  if (a > 0) rx = static_cast<float>(100 - a) * (cx + 0.5f) / 100;
  if (a < 0) ry = static_cast<float>(a + 100) * (cy + 0.5f) / 100;

  // Negative widths and softness are taken as 0: the stroke then stays at least one pixel
  // wide, which keeps the divisions by hT and 1 + D away from zero. A stroke as wide as
  // the rectangle (PrimWidth 100) simply leaves no hole.
  const int width = std::max(p.PrimWidth, 0);
  const int diffuse = std::max(p.PrimDiffuse, 0);
  const float m = std::min(cx, cy);
  const float T = static_cast<float>(width) * m / 100 + 1;
  const float hT = T / 2;
  const float D = static_cast<float>(diffuse) * hT / 100;
  const float Rc = static_cast<float>(p.PrimRound) * m / 100;

  const float ix = rx - T, iy = ry - T;
  const float mx = rx - hT, my = ry - hT;
  const float kx = rx - Rc, ky = ry - Rc;
  const float soft = 1 + D;
  const float spec = static_cast<float>(p.PrimSpecular);

  // f is 0 beyond rx and ry from the centre.
  const RasterBox cover = CentredBox(w, h, cx, rx, cy, ry);
  DrawPrimitiveRows(canvas, cover, threads, [&](int32_t y, int32_t x0, int32_t x1, uint32_t* out) {
    const float Y = std::fabs(static_cast<float>(y) + 0.5f - cy);
    for (int x = x0; x < x1; ++x) {
      const float X = std::fabs(static_cast<float>(x) + 0.5f - cx);
      float f = 1;
      if (X > rx)
        f = 0;
      else if (X > rx - 1 - D)
        f = (rx - X) / soft;
      if (Y > ry)
        f = 0;
      else if (Y > ry - 1 - D)
        f = f * (ry - Y) / soft;

      const bool corner = X >= kx && Y >= ky;
      float d = 0;
      if (corner) {
        d = std::sqrt((X - kx) * (X - kx) + (Y - ky) * (Y - ky));
        if (d > Rc) f = 0;
        if (d > Rc - 1 - D) f = (Rc - d) * f / soft;
        if (d < Rc - T) f = 0;
        if (d < Rc - T + 1) f = f * (d - (Rc - T));
      } else if (X < ix && Y < iy) {
        f = 0;
      } else if (X < ix + 1 + D && Y < iy + 1 + D) {
        const float e = (Y - iy) > (X - ix) ? Y - iy : X - ix;
        f = f * e / soft;
      }

      float s;
      if (Y < std::min(ky, iy))
        s = std::fabs(X - mx);
      else if (X < std::min(kx, ix))
        s = std::fabs(Y - my);
      else if (corner)
        s = std::fabs(hT - Rc + d);
      else
        s = (Y - iy) > (X - ix) ? std::fabs(Y - my) : std::fabs(X - mx);

      const uint32_t colour = Brighten(p.ColR, p.ColG, p.ColB, TruncToInt((1 - s / hT) * 255 * spec / 100));
      out[x] = WithAlpha(colour, TruncToInt(f * 255));
    }
  });
}

}  // namespace render
