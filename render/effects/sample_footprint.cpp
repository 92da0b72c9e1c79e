#include "render/effects/sample_footprint.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// Transforms with larger elements are not worth solving: they only arise from absurd
// zooms, where a whole frame is as good an answer.
constexpr double kLargest = 1.0e12;

// The t with lo <= a * t + c <= hi, intersected into [tLo, tHi].
void Limit(double a, double c, double lo, double hi, double& tLo, double& tHi) {
  if (std::fabs(a) < 1.0e-300) {
    if (c < lo || c > hi) tHi = -1.0e300;  // never inside
    return;
  }
  double t0 = (lo - c) / a, t1 = (hi - c) / a;
  if (t0 > t1) std::swap(t0, t1);
  tLo = std::max(tLo, t0);
  tHi = std::min(tHi, t1);
}

}  // namespace

void FindSampleFootprint(const Matrix3& m, int32_t r, const AlphaBounds& bounds, int32_t w, int32_t h,
                         SampleFootprint* out) {
  out->spans.assign(static_cast<size_t>(std::max(h, 0)), RowSpan{});
  out->box = PixelRect{};
  if (w <= 0 || h <= 0 || bounds.Empty()) return;
  bool finite = true;
  for (double v : m.m) finite = finite && std::isfinite(v) && std::fabs(v) <= kLargest;
  if (!finite) {
    for (RowSpan& s : out->spans) s = {0, w};
    out->box = FrameRectOf(w, h);
    return;
  }
  // A bilinear sample at q reads the pixels at floor(q - 0.5) and one further; a box
  // sample those within r of trunc(q). Two pixels more on each side cover the rounding of
  // positions.
  const double margin = (r < 2 ? 1.0 : static_cast<double>(r) + 1.0) + 2.0;
  const double lx = bounds.x0 - margin, hx = bounds.x1 + 1.0 + margin;
  const double ly = bounds.y0 - margin, hy = bounds.y1 + 1.0 + margin;
  PixelRect box{w, h, 0, 0};
  for (int32_t y = 0; y < h; ++y) {
    const double cy = static_cast<double>(y) + 0.5;
    // Source position of column x: (m0 t + m1 cy + m2, m3 t + m4 cy + m5), t = x + 0.5.
    double tLo = -1.0e300, tHi = 1.0e300;
    Limit(m.m[0], m.m[1] * cy + m.m[2], lx, hx, tLo, tHi);
    Limit(m.m[3], m.m[4] * cy + m.m[5], ly, hy, tLo, tHi);
    if (tLo > tHi) continue;
    // One more column on each side for the rounding of the solution itself.
    const double x0 = std::floor(tLo - 0.5) - 1.0, x1 = std::ceil(tHi - 0.5) + 2.0;
    const int32_t s0 = static_cast<int32_t>(std::clamp(x0, 0.0, static_cast<double>(w)));
    const int32_t s1 = static_cast<int32_t>(std::clamp(x1, 0.0, static_cast<double>(w)));
    if (s1 <= s0) continue;
    out->spans[static_cast<size_t>(y)] = {s0, s1};
    box.x0 = std::min(box.x0, s0);
    box.x1 = std::max(box.x1, s1);
    box.y0 = std::min(box.y0, y);
    box.y1 = y + 1;
  }
  out->box = box.Empty() ? PixelRect{} : box;
}

}  // namespace render
