#include "render/effects/sample_rows.h"

#include "render/effects/bilinear_fast.h"

namespace render {

void SampleBilinearRowScalar(const SourceView& src, const Matrix3& m, int32_t y, int32_t x0, int32_t x1,
                             uint32_t edge, uint32_t* out) {
  const bool edgeTransparent = (edge >> 24) == 0;
  for (int32_t x = x0; x < x1; ++x) {
    double qx, qy;
    m.Apply(x + 0.5, y + 0.5, qx, qy);
    uint32_t& o = out[x - x0];
    if (edgeTransparent && qx == qx && qy == qy) {
      // Positions well inside the source: look at the four neighbours' alphas first.
      const double u = qx - 0.5, v = qy - 0.5;
      if (u >= 0.0 && v >= 0.0 && u < src.width - 1 && v < src.height - 1) {
        const int64_t sx = static_cast<int64_t>(u), sy = static_cast<int64_t>(v);
        const uint32_t* p0 = src.pixels + sy * src.width + sx;
        const uint32_t* p1 = p0 + src.width;
        if (((p0[0] | p0[1] | p1[0] | p1[1]) >> 24) == 0) {
          o = 0;
        } else if (p0[0] == p0[1] && p0[0] == p1[0] && p0[0] == p1[1]) {
          // Four equal neighbours: every lerp of a value with itself gives the value.
          o = p0[0];
        } else {
          o = SampleBilinearFast(p0[0], p0[1], p1[0], p1[1], u - static_cast<double>(sx),
                                 v - static_cast<double>(sy));
        }
        continue;
      }
      if (u < -1.0 || v < -1.0 || u >= src.width || v >= src.height) {
        // All four neighbours outside: each reads the transparent edge, alpha 0.
        o = 0;
        continue;
      }
    }
    o = SampleBilinearAt(src, qx, qy, edge);
  }
}

void SampleBoxRowScalar(const SourceView& src, const Matrix3& m, int32_t y, int32_t x0, int32_t x1, int32_t r,
                        uint32_t* out) {
  for (int32_t x = x0; x < x1; ++x) {
    double qx, qy;
    m.Apply(x + 0.5, y + 0.5, qx, qy);
    out[x - x0] = SampleBox(src, qx, qy, r);
  }
}

}  // namespace render
