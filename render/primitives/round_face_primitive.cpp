#include "render/primitives/round_face_primitive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "render/primitives/primitive_helpers.h"
#include "render/primitives/primitive_rows.h"

namespace render {

void DrawRoundFace(PrimCanvas& canvas, const core::LayerParams& p, const LayerTexture& texture, int mode,
                   int threads) {
  const int w = canvas.width, h = canvas.height;
  if (w <= 0 || h <= 0 || canvas.pixels == nullptr) return;
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const int a = ClampAspect(p.PrimAspect);
  const int R = p.ColR, G = p.ColG, B = p.ColB;
  const uint32_t c0 = RgbWord(R, G, B);

  const int amb = PercentOf(p.PrimAmbient, 255);
  int spec = PercentOf(p.PrimSpecular, 255);
  double e = 0;
  // A width of 0 removes the highlight; a negative width is treated the same way, since
  // its exponent would be negative and blow up at the dark end of the lobes.
  if (p.PrimSpecWidth <= 0)
    spec = 0;
  else
    e = std::pow(1 / (p.PrimSpecWidth * 0.01), 3.0);

  // The bevel softness is kept within 0..100 percent: outside it the face limit can pass
  // through zero radius and divide by zero.
  const int embossDiffuse = std::clamp(p.PrimEmbossDiffuse, 0, 100);
  const float ed = static_cast<float>(100 - embossDiffuse) / 100;

  float rx = cx, ry = cy;
  if (a > 0) rx = static_cast<float>(100 - a) / 100 * cx;
  if (a < 0) ry = static_cast<float>(a + 100) / 100 * cy;
  const float r = std::min(rx, ry);

  // Bevels wider than the radius have no meaning: |PrimEmboss| above 100 acts as 100,
  // which (like 100 itself) becomes 99 percent of the radius.
  const int emboss = std::clamp(p.PrimEmboss, -100, 100);
  float b = static_cast<float>(std::abs(emboss)) / 100;
  if (b == 1.0f) b = 0.99f;
  const float bw = r * b;

  const float k = std::sqrt(0.33333334f);
  const float z0 = (1 / 1.4142135f) * k;

  float Lx = static_cast<float>(-p.PrimLightDir), Ly = static_cast<float>(-p.PrimLightDir), Lz = 50;
  Normalize3(Lx, Ly, Lz);
  const float hlExponent = static_cast<float>(110 - p.PrimSpecWidth) / 10;

  const float dd = 1 - static_cast<float>(p.PrimDiffuse) / 100;
  const float dd2 = dd * dd;

  // Radii of the four ellipses: outer edge half a pixel out, half a pixel in, face limit
  // and bevel inner edge.
  const float rxo = rx + 0.5f, ryo = ry + 0.5f;
  const float rxi = rx - 0.5f, ryi = ry - 0.5f;
  const float rxf = rx + 0.5f - bw * ed, ryf = ry + 0.5f - bw * ed;
  const float rxb = rx - bw, ryb = ry - bw;

  struct Column {
    float X, nx, qi, qf, qb;
  };
  std::vector<Column> cols(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) {
    Column& c = cols[static_cast<size_t>(x)];
    c.X = static_cast<float>(x) - cx + 0.5f;
    c.nx = c.X / rxo;
    const float i = c.X / rxi, f = c.X / rxf, bb = c.X / rxb;
    c.qi = i * i;
    c.qf = f * f;
    c.qb = bb * bb;
  }

  // Alpha is 0 wherever q >= 1, outside the ellipse of radii rx + 0.5 and ry + 0.5.
  const RasterBox cover = CentredBox(w, h, cx, rxo, cy, ryo);
  DrawPrimitiveRows(canvas, cover, threads, [&](int32_t y, int32_t x0, int32_t x1, uint32_t* out) {
    const float Y = static_cast<float>(y) - cy + 0.5f;
    const float ny = Y / ryo;
    const float yi = Y / ryi, yf = Y / ryf, yb = Y / ryb;
    const float qiY = yi * yi, qfY = yf * yf, qbY = yb * yb;
    for (int x = x0; x < x1; ++x) {
      const Column& c = cols[static_cast<size_t>(x)];
      const float nx = c.nx;
      const float q = nx * nx + ny * ny;
      const float qi = c.qi + qiY, qf = c.qf + qfY, qb = c.qb + qbY;

      int alpha = q < 1 ? 255 : 0;
      if (dd2 < 1 && q > dd2) alpha = TruncToInt(static_cast<float>(alpha) * (1 - (q - dd2) / (1 - dd2)));
      if (qi >= 1) alpha = TruncToInt((1 - q) / (qi - q) * static_cast<float>(alpha));

      uint32_t face = c0;
      if (qf < 1) {
        const int tex = texture.Offset(c.X, Y);
        if (mode == kRoundFaceFlat) {
          face = Brighten(R, G, B,
                          TruncToInt((-nx - ny) * 128 * static_cast<float>(p.PrimSpecular) / 100 +
                                     static_cast<float>(tex)));
        } else if (mode == kRoundFaceMetal) {
          const float theta = std::atan2(ny, nx);
          const double s = std::sin(2.0 * static_cast<double>(theta));
          const double g = (s + 1) * 0.5;
          const double v = g * (255 - amb) + amb + spec * std::pow(g, e) + tex - 256.0;
          face = Brighten(R, G, B, TruncToInt(v));
        } else {
          // q < 1 wherever qf < 1; the clamp only guards rounding at the very rim.
          const float nz = std::sqrt(std::max(0.0f, 1 - (nx * nx + ny * ny)));
          const float dot = -nx * Lx - ny * Ly + nz * Lz;
          float lum = static_cast<float>(amb) + static_cast<float>(255 - amb) * dot;
          const float rz = 2 * nz * dot - Lz;
          const float hl = rz > 0 ? std::exp(std::log(rz) * hlExponent) : 0.0f;
          lum = lum + static_cast<float>(tex);
          const float hs = std::max(0.0f, static_cast<float>(spec) * hl);
          face = Brighten(TruncToInt(static_cast<float>(R) * lum / 255),
                          TruncToInt(static_cast<float>(G) * lum / 255),
                          TruncToInt(static_cast<float>(B) * lum / 255), TruncToInt(hs));
        }
      }

      uint32_t colour = face;
      if (qb >= 1) {
        uint32_t bevel = c0;
        if (emboss != 0) {
          const float rho = std::sqrt(2 * q);
          const float ux = -nx / rho, uy = -ny / rho;
          const float l = emboss >= 1 ? ux * k + uy * k + z0 * k : -ux * k - uy * k + z0 * k;
          bevel = Brighten(R, G, B, TruncToInt(l * 255 - 128));
        }
        if (qf < 1) {
          const float t = std::clamp(std::fabs((1 - qb) / (qf - qb)) * 255, 0.0f, 255.0f);
          colour = BlendRgb(face, bevel, TruncToInt(t));
        } else {
          colour = bevel;
        }
      }
      out[x] = WithAlpha(colour, alpha);
    }
  });
}

}  // namespace render
