#include "render/primitives/draw_region.h"

#include <algorithm>
#include <bit>

namespace render {

DrawRegion::DrawRegion(int32_t width, int32_t height)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_words((static_cast<size_t>(m_width) + 63) / 64),
      m_bits(m_words * static_cast<size_t>(m_height), 0),
      m_first(static_cast<size_t>(m_height), m_width),
      m_end(static_cast<size_t>(m_height), 0) {}

DrawRegion DrawRegion::Whole(int32_t width, int32_t height) {
  DrawRegion r(width, height);
  for (int32_t y = 0; y < r.m_height; ++y) r.MarkRun(y, 0, r.m_width);
  return r;
}

int64_t DrawRegion::Count() const {
  int64_t n = 0;
  for (const uint64_t word : m_bits) n += std::popcount(word);
  return n;
}

void DrawRegion::MarkRun(int32_t y, int32_t x0, int32_t x1) {
  if (y < 0 || y >= m_height) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, m_width);
  if (x1 <= x0) return;
  uint64_t* row = m_bits.data() + static_cast<size_t>(y) * m_words;
  for (int32_t x = x0; x < x1;) {
    const int32_t bit = x & 63;
    const int32_t n = std::min(64 - bit, x1 - x);
    const uint64_t ones = n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1) << bit;
    row[x >> 6] |= ones;
    x += n;
  }
  m_first[static_cast<size_t>(y)] = std::min(m_first[static_cast<size_t>(y)], x0);
  m_end[static_cast<size_t>(y)] = std::max(m_end[static_cast<size_t>(y)], x1);
}

int32_t DrawRegion::NextMarked(const uint64_t* row, int32_t x, int32_t to) {
  while (x < to) {
    const uint64_t word = row[x >> 6] >> (x & 63);
    if (word != 0) return std::min(to, x + std::countr_zero(word));
    x = (x | 63) + 1;
  }
  return to;
}

int32_t DrawRegion::NextUnmarked(const uint64_t* row, int32_t x, int32_t to) {
  while (x < to) {
    const int32_t bit = x & 63;
    // The marked columns from x to the end of its word (the zeros shifted in above them
    // are not columns of this word).
    const int32_t run = std::min(std::countr_zero(~row[x >> 6] >> bit), 64 - bit);
    if (run < 64 - bit) return std::min(to, x + run);
    x = (x | 63) + 1;
  }
  return to;
}

}  // namespace render
