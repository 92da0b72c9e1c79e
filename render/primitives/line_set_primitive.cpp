#include "render/primitives/line_set_primitive.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/primitives/primitive_helpers.h"
#include "render/primitives/primitive_rows.h"

namespace render {

void DrawLineSet(PrimCanvas& canvas, const core::LayerParams& p, bool vertical, int threads) {
  const int w = canvas.width, h = canvas.height;
  if (w <= 0 || h <= 0 || canvas.pixels == nullptr) return;
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const int a = ClampAspect(p.PrimAspect);
  float sx = 1, sy = 1;
  if (a > 0) sx = 100.0f / static_cast<float>(100 - a);
  if (a < 0) sy = 100.0f / static_cast<float>(a + 100);

  // "along" runs with the strokes, "across" between them: x and y for H-Lines, y and x
  // for V-Lines. The screen aspect factors follow their screen axes.
  const float cAlong = vertical ? cy : cx, cAcross = vertical ? cx : cy;
  const float hAlong = vertical ? cy / sy : cx / sx;
  const float hAcross = vertical ? cx / sx : cy / sy;
  const int nAlong = vertical ? h : w, nAcross = vertical ? w : h;

  const float Ls = hAlong * static_cast<float>(p.PrimLength) / 100;
  // A negative width is taken as 0 so the stroke stays at least one pixel wide (t >= 1).
  const float t = static_cast<float>(std::max(p.PrimWidth, 0)) * hAcross / 200 + 1;
  const float ti = (t - 1) * (1 - static_cast<float>(p.PrimDiffuse) / 100);

  // Stroke offsets k * (hAcross - t) / 100 for k = 0, step, 2 step, ... <= 100.
  std::vector<float> offsets;
  const int step = p.PrimStep;
  for (int k = 0; k <= 100; k += step) {
    offsets.push_back(static_cast<float>(k) * (hAcross - t) / 100);
    if (step <= 0) break;
  }

  // Per across-coordinate: the distance to the nearest stroke offset (or -1 outside the
  // span). Beyond the cap, sqrt((X - Ls)^2 + (Y - yk)^2) is smallest for the same stroke,
  // and sqrt and squaring are monotonic, so the per-stroke minimum reduces to this one.
  std::vector<float> acrossDist(static_cast<size_t>(nAcross));
  for (int i = 0; i < nAcross; ++i) {
    const float Y = vertical ? std::fabs(static_cast<float>(i) + 0.5f - cAcross)
                             : std::fabs(cAcross - static_cast<float>(i) - 0.5f);
    if (Y >= hAcross) {
      acrossDist[static_cast<size_t>(i)] = -1;
      continue;
    }
    float m = std::fabs(offsets[0] - Y);
    for (const float yk : offsets) m = std::min(m, std::fabs(yk - Y));
    acrossDist[static_cast<size_t>(i)] = m;
  }
  std::vector<float> alongPos(static_cast<size_t>(nAlong));
  for (int i = 0; i < nAlong; ++i)
    alongPos[static_cast<size_t>(i)] = vertical ? std::fabs(cAlong - static_cast<float>(i) - 0.5f)
                                                : std::fabs(static_cast<float>(i) + 0.5f - cAlong);

  const float spec = static_cast<float>(p.PrimSpecular);
  // Alpha needs the across distance within hAcross and the along one below Ls + t.
  const RasterBox cover =
      vertical ? CentredBox(w, h, cx, hAcross, cy, Ls + t) : CentredBox(w, h, cx, Ls + t, cy, hAcross);
  DrawPrimitiveRows(canvas, cover, threads, [&](int32_t y, int32_t x0, int32_t x1, uint32_t* out) {
    for (int x = x0; x < x1; ++x) {
      const float m = acrossDist[static_cast<size_t>(vertical ? x : y)];
      const float X = alongPos[static_cast<size_t>(vertical ? y : x)];
      float d;
      int alpha;
      if (m < 0) {
        d = 1;
        alpha = 0;
      } else {
        d = X < Ls ? m : std::sqrt((X - Ls) * (X - Ls) + m * m);
        if (d >= t)
          alpha = 0;
        else if (d < ti)
          alpha = 255;
        else
          alpha = 255 - TruncToInt((d - ti) / (t - ti) * 255);
      }
      const uint32_t colour = Brighten(p.ColR, p.ColG, p.ColB, TruncToInt((1 - d / t) * 255 * spec / 100));
      out[x] = WithAlpha(colour, alpha);
    }
  });
}

}  // namespace render
