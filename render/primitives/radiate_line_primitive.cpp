#include "render/primitives/radiate_line_primitive.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "render/primitives/primitive_helpers.h"
#include "render/primitives/primitive_rows.h"

namespace render {
namespace {

struct Stroke {
  float ax, ay, bx, by;
};

}  // namespace

void DrawRadiateLine(PrimCanvas& canvas, const core::LayerParams& p, int threads) {
  const int w = canvas.width, h = canvas.height;
  if (w <= 0 || h <= 0 || canvas.pixels == nullptr) return;
  float step = p.PrimAngleStep;
  if (!(step > 0)) return;
  step = std::max(step, kMinRadiateStep);

  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const int a = ClampAspect(p.PrimAspect);
  const float t = static_cast<float>(p.PrimWidth) * cx / 200 + 1;
  const float ti = (t - 1) * (1 - static_cast<float>(p.PrimDiffuse) / 100);
  const float L = std::max(static_cast<float>(h) * static_cast<float>(p.PrimLength) / 200, t);

  float Sx = 1, Sy = 1;
  if (a > 0) Sx = static_cast<float>(100 - a) / 100;
  if (a < 0) Sy = static_cast<float>(a + 100) / 100;
  Sx = Sx * static_cast<float>(w) / static_cast<float>(h);

  // The base stroke and its copies rotated by +-n * step while n * step <= 180. The angle
  // is a product, not a running sum, so a tiny step cannot stall the loop.
  std::vector<Stroke> strokes;
  auto add = [&](float angle) {
    float x1 = 0, y1 = t - cy, x2 = 0, y2 = L - cy;
    RotateDegrees(x1, y1, angle);
    RotateDegrees(x2, y2, angle);
    strokes.push_back({x1 * Sx + cx, y1 * Sy + cy, x2 * Sx + cx, y2 * Sy + cy});
  };
  add(0);
  for (int n = 1;; ++n) {
    const float phi = static_cast<float>(n) * step;
    if (!(phi <= 180)) break;
    add(phi);
    add(-phi);
  }

  // Only the nearest stroke matters, and only when it is closer than t; a stroke whose
  // bounding box, widened by t and a pixel of margin, misses the pixel is farther than t
  // and cannot change the result. Rows keep the strokes whose vertical band they cross.
  struct Box {
    float x0, x1, y0, y1;
  };
  std::vector<Box> boxes;
  boxes.reserve(strokes.size());
  const float reach = std::fabs(t) + 1;
  for (const Stroke& s : strokes)
    boxes.push_back({std::min(s.ax, s.bx) - reach, std::max(s.ax, s.bx) + reach, std::min(s.ay, s.by) - reach,
                     std::max(s.ay, s.by) + reach});
  // A pixel centre outside every box is farther than t from every stroke: transparent.
  double bx0 = INFINITY, bx1 = -INFINITY, by0 = INFINITY, by1 = -INFINITY;
  for (const Box& b : boxes) {
    bx0 = std::min<double>(bx0, b.x0);
    bx1 = std::max<double>(bx1, b.x1);
    by0 = std::min<double>(by0, b.y0);
    by1 = std::max<double>(by1, b.y1);
  }
  const RasterBox cover = boxes.empty() ? RasterBox{}
                                        : CentredBox(w, h, (bx0 + bx1) / 2, (bx1 - bx0) / 2 + 1,
                                                     (by0 + by1) / 2, (by1 - by0) / 2 + 1);

  const uint32_t c0 = RgbWord(p.ColR, p.ColG, p.ColB);
  DrawPrimitiveRows(canvas, cover, threads, [&](int32_t y, int32_t x0, int32_t x1, uint32_t* out) {
    const float py = static_cast<float>(y) + 0.5f;
    std::vector<size_t> rowStrokes;
    rowStrokes.reserve(strokes.size());
    for (size_t i = 0; i < strokes.size(); ++i)
      if (py >= boxes[i].y0 && py <= boxes[i].y1) rowStrokes.push_back(i);
    for (int x = x0; x < x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      float d = std::numeric_limits<float>::infinity();
      for (const size_t i : rowStrokes) {
        if (px < boxes[i].x0 || px > boxes[i].x1) continue;
        const Stroke& s = strokes[i];
        d = std::min(d, SegmentDistance(s.ax, s.ay, s.bx, s.by, px, py));
      }
      if (d < t) {
        const int g = PercentOf(TruncToInt((t - d) / t * 255), p.PrimSpecular);
        const int alpha = d < ti ? 255 : 255 - TruncToInt((d - ti) / (t - ti) * 255);
        out[x] = WithAlpha(Brighten(p.ColR, p.ColG, p.ColB, g), alpha);
      } else {
        out[x] = c0;
      }
    }
  });
}

}  // namespace render
