#pragma once
// The pixels of a source raster that have to be drawn: a caller that knows which pixels
// the frames will ever read (a strongly reduced layer reads a thin lattice of its raster)
// marks them, and the procedural primitives draw those alone.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

class DrawRegion {
 public:
  DrawRegion() = default;
  // A region of a width x height raster with no pixel marked yet.
  DrawRegion(int32_t width, int32_t height);
  // Every pixel of a width x height raster.
  static DrawRegion Whole(int32_t width, int32_t height);

  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }

  // Marks pixel (x, y); pixels outside the raster are ignored.
  void Mark(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_bits[static_cast<size_t>(y) * m_words + static_cast<size_t>(x >> 6)] |= uint64_t{1} << (x & 63);
    if (x < m_first[static_cast<size_t>(y)]) m_first[static_cast<size_t>(y)] = x;
    if (x >= m_end[static_cast<size_t>(y)]) m_end[static_cast<size_t>(y)] = x + 1;
  }
  // Marks columns x0 .. x1 - 1 of row y.
  void MarkRun(int32_t y, int32_t x0, int32_t x1);

  // The number of marked pixels.
  int64_t Count() const;

  bool Has(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
    return (m_bits[static_cast<size_t>(y) * m_words + static_cast<size_t>(x >> 6)] >> (x & 63) & 1) != 0;
  }
  // The marked columns of row y lie within first .. end - 1 (end <= first: none).
  int32_t RowFirst(int32_t y) const { return m_first[static_cast<size_t>(y)]; }
  int32_t RowEnd(int32_t y) const { return m_end[static_cast<size_t>(y)]; }

  // Calls run(x0, x1) for every run of consecutive marked columns x0 .. x1 - 1 of row y
  // that lies within from .. to - 1, left to right.
  template <class Run>
  void ForEachRun(int32_t y, int32_t from, int32_t to, Run&& run) const {
    if (y < 0 || y >= m_height) return;
    if (from < m_first[static_cast<size_t>(y)]) from = m_first[static_cast<size_t>(y)];
    if (to > m_end[static_cast<size_t>(y)]) to = m_end[static_cast<size_t>(y)];
    const uint64_t* row = m_bits.data() + static_cast<size_t>(y) * m_words;
    int32_t x = from;
    while (x < to) {
      x = NextMarked(row, x, to);
      if (x >= to) return;
      const int32_t end = NextUnmarked(row, x, to);
      run(x, end);
      x = end;
    }
  }

 private:
  // The first marked (unmarked) column at or after x, or `to` when there is none before.
  static int32_t NextMarked(const uint64_t* row, int32_t x, int32_t to);
  static int32_t NextUnmarked(const uint64_t* row, int32_t x, int32_t to);

  int32_t m_width = 0, m_height = 0;
  size_t m_words = 0;  // per row
  std::vector<uint64_t> m_bits;
  std::vector<int32_t> m_first, m_end;
};

}  // namespace render
