#include "render/primitives/circle_primitive.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/primitives/primitive_helpers.h"
#include "render/primitives/primitive_rows.h"

namespace render {
namespace {

// The seven radius reductions of the ring, in the order they are stored per column/row.
enum { kRo, kRo1, kRi, kRi1, kRm, kRso, kRsi, kTerms };

}  // namespace

void DrawCircle(PrimCanvas& canvas, const core::LayerParams& p, int threads) {
  const int w = canvas.width, h = canvas.height;
  if (w <= 0 || h <= 0 || canvas.pixels == nullptr) return;
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const int a = ClampAspect(p.PrimAspect);
  float sx = 1, sy = 1;
  if (a > 0) sx = 100.0f / static_cast<float>(100 - a);
  if (a < 0) sy = 100.0f / static_cast<float>(a + 100);

  const float m = std::min(cx, cy);
  const float t = static_cast<float>(p.PrimWidth) * m / 100;
  const float t2 = static_cast<float>(p.PrimWidth) * m / 200;
  const float s = t2 * static_cast<float>(p.PrimDiffuse) / 100;
  const float reduction[kTerms] = {0, 1, t, t - 1, t2, s, t - s};
  // With PrimWidth 100 the inner normalised coordinates are replaced by a huge value so
  // the ring has no hole.
  const bool noHole = p.PrimWidth == 100;
  constexpr float kHuge = 999999.0f;

  // Squared normalised coordinates per column and per row: the X terms depend only on x
  // and the Y terms only on y, so each is computed once.
  std::vector<float> colTerms(static_cast<size_t>(w) * kTerms);
  for (int x = 0; x < w; ++x) {
    const float X = -(static_cast<float>(x) + 0.5f - cx) * sx;
    for (int k = 0; k < kTerms; ++k) {
      float n = X / (cx - reduction[k] * sx);
      if (noHole && k == kRi) n = kHuge;
      colTerms[static_cast<size_t>(x) * kTerms + k] = n * n;
    }
  }

  const uint32_t c0 = RgbWord(p.ColR, p.ColG, p.ColB);
  // Coverage needs Ro <= 1, so |x + 0.5 - cx| * sx <= cx (and the same for y).
  const RasterBox cover = CentredBox(w, h, cx, cx / sx, cy, cy / sy);
  DrawPrimitiveRows(canvas, cover, threads, [&](int32_t y, int32_t x0, int32_t x1, uint32_t* out) {
    const float Y = -(static_cast<float>(y) + 0.5f - cy) * sy;
    float rowTerms[kTerms];
    for (int k = 0; k < kTerms; ++k) {
      float n = Y / (cy - reduction[k] * sy);
      if (noHole && k == kRi) n = kHuge;
      rowTerms[k] = n * n;
    }
    for (int x = x0; x < x1; ++x) {
      const float* ct = &colTerms[static_cast<size_t>(x) * kTerms];
      const float Ro = ct[kRo] + rowTerms[kRo], Ro1 = ct[kRo1] + rowTerms[kRo1];
      const float Ri = ct[kRi] + rowTerms[kRi], Ri1 = ct[kRi1] + rowTerms[kRi1];
      const float Rm = ct[kRm] + rowTerms[kRm];
      const float Rso = ct[kRso] + rowTerms[kRso], Rsi = ct[kRsi] + rowTerms[kRsi];

      float f = 1;
      if (Ri < 1 || Ro > 1) f = 0;
      if (Ri >= 1 && Ri1 <= 1) f = f * (1 - Ri) / (Ri1 - Ri);
      if (Ro < 1 && Ro1 >= 1) f = f * (1 - Ro) / (Ro1 - Ro);

      int alpha = TruncToInt(f * 255);
      if (Rso >= 1 && Ro < 1) {
        alpha = TruncToInt(static_cast<float>(alpha) * (1 - Ro) / (Rso - Ro));
      } else if (Ri >= 1 && Rsi < 1) {
        const float q = (Ri - 1) / (Ri - Rsi);
        alpha = TruncToInt(static_cast<float>(alpha) * q * q);
      }

      uint32_t colour = c0;
      if (Ri >= 1 && Ro < 1) {
        int d;
        if (Rm < 1) {
          const float q = (1 - Ri) / (Rm - Ri);
          d = PercentOf(TruncToInt(q * q * 255), p.PrimSpecular);
        } else {
          const float q = (1 - Ro) / (Rm - Ro);
          d = PercentOf(TruncToInt(std::sqrt(q) * 255), p.PrimSpecular);
        }
        colour = Brighten(p.ColR, p.ColG, p.ColB, d);
      }
      out[x] = WithAlpha(colour, alpha);
    }
  });
}

}  // namespace render
