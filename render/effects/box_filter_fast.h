#pragma once
// The box filter of the resample pass from summed-area tables: the same samples as
// SampleBox at a cost per sample that does not depend on the radius.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/effects/sampling.h"

namespace render {

class BoxFilterTable {
 public:
  // Sources up to this many pixels get a table (five 32-bit sums per pixel); their sums
  // cannot wrap in 32 bits.
  static constexpr int64_t kMaxSourcePixels = int64_t{1} << 20;

  // Whether a table for this source and radius is possible and pays for itself: the
  // radius takes every tap (r <= 10) and the taps of all w x h samples outnumber the
  // source's pixels.
  static bool Worthwhile(const SourceView& src, int32_t r, int32_t w, int32_t h);

  explicit BoxFilterTable(const SourceView& src);

  // SampleBox(src, qx, qy, r) for 2 <= r <= 10.
  uint32_t Sample(double qx, double qy, int32_t r) const;

 private:
  int64_t m_w = 0, m_h = 0;
  size_t m_stride = 0;
  // Sums over [0, x) x [0, y) of alpha, red, green, blue and the non-transparent count.
  std::vector<uint32_t> m_a, m_r, m_g, m_b, m_n;
};

}  // namespace render
