#include "render/effects/sampling.h"

#include <algorithm>
#include <cmath>

#include "render/effects/color_accumulator.h"

namespace render {

namespace {

// a + (b - a) * f in double, rounded to float.
inline float Lerp(double a, double b, double f) {
  return static_cast<float>(a + (b - a) * f);
}

inline int Alpha(uint32_t p) {
  return static_cast<int>(p >> 24);
}
inline int Channel(uint32_t p, int shift) {
  return static_cast<int>((p >> shift) & 0xFF);
}

// Positions beyond this magnitude are outside every source; clamping first keeps the
// conversions to integers defined for any transform.
constexpr double kFarAway = 4.0e9;

inline int64_t FloorToInt(double v) {
  if (v < -kFarAway) v = -kFarAway;
  if (v > kFarAway) v = kFarAway;
  return static_cast<int64_t>(std::floor(v));
}

inline int64_t TruncToInt(double v) {
  if (v < -kFarAway) v = -kFarAway;
  if (v > kFarAway) v = kFarAway;
  return static_cast<int64_t>(v);
}

}  // namespace

uint32_t EdgeColor(const SourceView& src) {
  if (src.pixels == nullptr || src.width <= 0 || src.height <= 0) return 0;
  return src.pixels[0] & 0x00FFFFFFu;
}

uint32_t SampleBilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, double fx, double fy) {
  const int a00 = Alpha(p00), a10 = Alpha(p10), a01 = Alpha(p01), a11 = Alpha(p11);
  const float top = Lerp(a00, a10, fx);
  const float bottom = Lerp(a01, a11, fx);
  const float alpha = Lerp(top, bottom, fy);

  uint32_t out = (static_cast<uint32_t>(static_cast<int>(alpha)) & 0xFFu) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    float tc;
    if (a00 == 0) {
      tc = static_cast<float>(Channel(p10, shift));
    } else if (a10 == 0) {
      tc = static_cast<float>(Channel(p00, shift));
    } else {
      tc = Lerp(Channel(p00, shift), Channel(p10, shift), fx);
    }
    float bc;
    if (a01 == 0) {
      bc = static_cast<float>(Channel(p11, shift));
    } else if (a11 == 0) {
      bc = static_cast<float>(Channel(p01, shift));
    } else {
      bc = Lerp(Channel(p01, shift), Channel(p11, shift), fx);
    }
    float c;
    if (top == 0.0f) {
      c = bc;
    } else if (bottom == 0.0f) {
      c = tc;
    } else {
      c = Lerp(tc, bc, fy);
    }
    out |= (static_cast<uint32_t>(static_cast<int>(c)) & 0xFFu) << shift;
  }
  return out;
}

uint32_t SampleBilinearAt(const SourceView& src, double qx, double qy, uint32_t edge) {
  const double u = qx - 0.5;
  const double v = qy - 0.5;
  // A position that is not a number lies nowhere; every neighbour reads as the edge.
  if (std::isnan(u) || std::isnan(v)) return edge;
  const int64_t x0 = FloorToInt(u);
  const int64_t y0 = FloorToInt(v);
  auto fetch = [&](int64_t x, int64_t y) { return src.Inside(x, y) ? src.At(x, y) : edge; };
  const double fx = u - static_cast<double>(x0);
  const double fy = v - static_cast<double>(y0);
  return SampleBilinear(fetch(x0, y0), fetch(x0 + 1, y0), fetch(x0, y0 + 1), fetch(x0 + 1, y0 + 1), fx, fy);
}

int32_t BoxFilterStep(int32_t r) {
  if (r <= 10) return 1;
  return static_cast<int32_t>(std::sqrt(static_cast<double>(r)));
}

namespace {

// Floor of a / b for b > 0.
inline int64_t FloorDiv(int64_t a, int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The taps k = 0 .. taps - 1 at c - r + k * s that fall inside 0 .. size - 1, as the
// range [first, last] (empty when first > last).
inline void InsideTaps(int64_t c, int64_t r, int64_t s, int64_t taps, int64_t size, int64_t& first,
                       int64_t& last) {
  first = std::max<int64_t>(-FloorDiv(c - r, s), 0);
  last = std::min<int64_t>(FloorDiv(size - 1 - c + r, s), taps - 1);
}

}  // namespace

bool FindBoxTaps(const SourceView& src, double qx, double qy, int32_t r, BoxTaps* out) {
  if (std::isnan(qx) || std::isnan(qy)) return false;
  BoxTaps& t = *out;
  t.step = BoxFilterStep(r);
  t.cx = TruncToInt(qx);
  t.cy = TruncToInt(qy);
  t.taps = 2 * static_cast<int64_t>(r) / t.step + 1;
  InsideTaps(t.cy, r, t.step, t.taps, src.height, t.row0, t.row1);
  InsideTaps(t.cx, r, t.step, t.taps, src.width, t.col0, t.col1);
  return true;
}

// The taps outside the source are transparent samples; they are counted in bulk rather
// than visited, so the cost follows the taps that land on the source. Strong reductions
// of hostile zooms have radii of millions, nearly all of whose taps lie outside.
uint32_t SampleBox(const SourceView& src, double qx, double qy, int32_t r) {
  BoxTaps t;
  if (!FindBoxTaps(src, qx, qy, r, &t)) return 0;
  const int64_t rowsInside = t.row1 >= t.row0 ? t.row1 - t.row0 + 1 : 0;
  const int64_t colsInside = t.col1 >= t.col0 ? t.col1 - t.col0 + 1 : 0;
  ColorAccumulator acc;
  acc.AddMany(0, static_cast<uint64_t>(t.taps - rowsInside) * static_cast<uint64_t>(t.taps));
  acc.AddMany(0, static_cast<uint64_t>(rowsInside) * static_cast<uint64_t>(t.taps - colsInside));
  for (int64_t j = t.row0; j <= t.row1; ++j) {
    const uint32_t* row = src.pixels + (t.cy - r + j * t.step) * src.width;
    for (int64_t i = t.col0; i <= t.col1; ++i) acc.Add(row[t.cx - r + i * t.step]);
  }
  return acc.Average();
}

}  // namespace render
