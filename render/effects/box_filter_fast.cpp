#include "render/effects/box_filter_fast.h"

#include <algorithm>
#include <cmath>

#include "render/effects/color_accumulator.h"

namespace render {

namespace {

// As in SampleBox: positions beyond this are clamped before they become integers.
constexpr double kFarAway = 4.0e9;

inline int64_t TruncToInt(double v) {
  if (v < -kFarAway) v = -kFarAway;
  if (v > kFarAway) v = kFarAway;
  return static_cast<int64_t>(v);
}

}  // namespace

bool BoxFilterTable::Worthwhile(const SourceView& src, int32_t r, int32_t w, int32_t h) {
  if (src.pixels == nullptr || src.width <= 0 || src.height <= 0) return false;
  if (r < 2 || BoxFilterStep(r) != 1) return false;
  const int64_t pixels = static_cast<int64_t>(src.width) * src.height;
  if (pixels > kMaxSourcePixels) return false;
  const int64_t side = 2 * static_cast<int64_t>(r) + 1;
  return static_cast<int64_t>(w) * h * side * side > pixels;
}

BoxFilterTable::BoxFilterTable(const SourceView& src)
    : m_w(src.width), m_h(src.height), m_stride(static_cast<size_t>(src.width) + 1) {
  const size_t n = m_stride * (static_cast<size_t>(src.height) + 1);
  for (std::vector<uint32_t>* v : {&m_a, &m_r, &m_g, &m_b, &m_n}) v->assign(n, 0u);
  for (int64_t y = 0; y < m_h; ++y) {
    const uint32_t* row = src.pixels + y * m_w;
    uint32_t ra = 0, rr = 0, rg = 0, rb = 0, rn = 0;
    const size_t above = static_cast<size_t>(y) * m_stride, here = above + m_stride;
    for (int64_t x = 0; x < m_w; ++x) {
      const uint32_t c = row[x];
      if ((c >> 24) != 0) {
        ra += c >> 24;
        rr += (c >> 16) & 0xFFu;
        rg += (c >> 8) & 0xFFu;
        rb += c & 0xFFu;
        ++rn;
      }
      const size_t i = static_cast<size_t>(x) + 1;
      m_a[here + i] = m_a[above + i] + ra;
      m_r[here + i] = m_r[above + i] + rr;
      m_g[here + i] = m_g[above + i] + rg;
      m_b[here + i] = m_b[above + i] + rb;
      m_n[here + i] = m_n[above + i] + rn;
    }
  }
}

uint32_t BoxFilterTable::Sample(double qx, double qy, int32_t r) const {
  if (std::isnan(qx) || std::isnan(qy)) return 0;
  const int64_t cx = TruncToInt(qx), cy = TruncToInt(qy);
  const int64_t side = 2 * static_cast<int64_t>(r) + 1;
  // Every tap outside the source is a transparent sample; the inside ones are summed.
  const int64_t x0 = std::max<int64_t>(cx - r, 0), x1 = std::min<int64_t>(cx + r, m_w - 1);
  const int64_t y0 = std::max<int64_t>(cy - r, 0), y1 = std::min<int64_t>(cy + r, m_h - 1);
  ColorAccumulator acc;
  acc.sampleCount = static_cast<uint64_t>(side * side);
  if (x0 <= x1 && y0 <= y1) {
    const size_t a = static_cast<size_t>(y0) * m_stride, b = static_cast<size_t>(y1 + 1) * m_stride;
    const size_t l = static_cast<size_t>(x0), e = static_cast<size_t>(x1) + 1;
    auto rect = [&](const std::vector<uint32_t>& s) {
      return static_cast<uint64_t>(static_cast<uint32_t>(s[b + e] - s[b + l] - s[a + e] + s[a + l]));
    };
    acc.alphaSum = rect(m_a);
    acc.redSum = rect(m_r);
    acc.greenSum = rect(m_g);
    acc.blueSum = rect(m_b);
    acc.opaqueCount = rect(m_n);
  }
  return acc.Average();
}

}  // namespace render
