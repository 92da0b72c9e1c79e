#include "render/effects/lighting_fast.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "render/effects/add_brightness.h"
#include "render/effects/lighting_pixel.h"

namespace render {

namespace {

// Weight tables beyond this many offsets are not built; such windows (far larger than
// any frame) go to the reference pass.
constexpr int64_t kMaxTableEntries = int64_t{1} << 22;

// Summed-area table of a per-pixel count: at(x, y) = count over [0, x) x [0, y).
class CountTable {
 public:
  template <typename Pred>
  CountTable(const uint32_t* work, int32_t w, int32_t h, Pred pred)
      : m_stride(static_cast<size_t>(w) + 1), m_sum(m_stride * (static_cast<size_t>(h) + 1), 0) {
    for (int32_t y = 0; y < h; ++y) {
      const uint32_t* row = work + static_cast<size_t>(y) * static_cast<size_t>(w);
      uint32_t run = 0;
      uint32_t* above = &m_sum[static_cast<size_t>(y) * m_stride];
      uint32_t* here = above + m_stride;
      for (int32_t x = 0; x < w; ++x) {
        run += pred(row[x] >> 24) ? 1u : 0u;
        here[x + 1] = above[x + 1] + run;
      }
    }
  }
  // Count over columns x0 .. x1 and rows y0 .. y1, inclusive.
  uint32_t Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    const size_t a = static_cast<size_t>(y0) * m_stride, b = (static_cast<size_t>(y1) + 1) * m_stride;
    const size_t l = static_cast<size_t>(x0), e = static_cast<size_t>(x1) + 1;
    return m_sum[b + e] - m_sum[b + l] - m_sum[a + e] + m_sum[a + l];
  }

 private:
  size_t m_stride;
  std::vector<uint32_t> m_sum;
};

// Each row of the buffer as its runs of fully opaque pixels and the positions of its
// partly transparent ones (transparent pixels add nothing to an edge sum).
class RowRuns {
 public:
  struct Run {
    int32_t first, last;
  };
  RowRuns(const uint32_t* work, int32_t w, int32_t h)
      : m_runStart(static_cast<size_t>(h) + 1, 0), m_partStart(static_cast<size_t>(h) + 1, 0) {
    for (int32_t y = 0; y < h; ++y) {
      const uint32_t* row = work + static_cast<size_t>(y) * static_cast<size_t>(w);
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t a = row[x] >> 24;
        if (a == 255) {
          if (x > 0 && (row[x - 1] >> 24) == 255) {
            m_runs.back().last = x;
          } else {
            m_runs.push_back({x, x});
          }
        } else if (a != 0) {
          m_parts.push_back(x);
        }
      }
      m_runStart[static_cast<size_t>(y) + 1] = m_runs.size();
      m_partStart[static_cast<size_t>(y) + 1] = m_parts.size();
    }
  }
  const Run* RunsBegin(int32_t y) const { return m_runs.data() + m_runStart[static_cast<size_t>(y)]; }
  const Run* RunsEnd(int32_t y) const { return m_runs.data() + m_runStart[static_cast<size_t>(y) + 1]; }
  const int32_t* PartsBegin(int32_t y) const { return m_parts.data() + m_partStart[static_cast<size_t>(y)]; }
  const int32_t* PartsEnd(int32_t y) const {
    return m_parts.data() + m_partStart[static_cast<size_t>(y) + 1];
  }

 private:
  std::vector<size_t> m_runStart, m_partStart;
  std::vector<Run> m_runs;
  std::vector<int32_t> m_parts;
};

// The weights i * ex + j * ey of every offset a pixel can reach (|i| <= rx, |j| <= ry),
// rounded as the reference pass rounds them, and a prefix table of trunc(255 * weight)
// for windows of fully opaque neighbours.
struct EdgeWeights {
  int32_t rx = 0, ry = 0;
  size_t stride = 0;                  // 2 rx + 1
  std::vector<float> weight;          // row j + ry, column i + rx
  std::vector<int64_t> opaquePrefix;  // (2 ry + 2) x (2 rx + 2), sums over [0, i) x [0, j)
  std::vector<int64_t> rowPrefix;     // (2 ry + 1) x (2 rx + 2), sums along each row

  EdgeWeights(int32_t rxIn, int32_t ryIn, float ex, float ey) : rx(rxIn), ry(ryIn) {
    stride = static_cast<size_t>(2 * rx + 1);
    const size_t rows = static_cast<size_t>(2 * ry + 1);
    weight.resize(stride * rows);
    const size_t ps = stride + 1;
    opaquePrefix.assign(ps * (rows + 1), 0);
    rowPrefix.assign(ps * rows, 0);
    for (int32_t j = -ry; j <= ry; ++j) {
      const float jy = static_cast<float>(j) * ey;
      const size_t wr = static_cast<size_t>(j + ry);
      int64_t run = 0;
      for (int32_t i = -rx; i <= rx; ++i) {
        const size_t wc = static_cast<size_t>(i + rx);
        const float wgt = static_cast<float>(i) * ex + jy;
        weight[wr * stride + wc] = wgt;
        run += static_cast<int64_t>(255.0f * wgt);
        rowPrefix[wr * ps + wc + 1] = run;
        opaquePrefix[(wr + 1) * ps + wc + 1] = opaquePrefix[wr * ps + wc + 1] + run;
      }
    }
  }

  // Sum of trunc(255 * weight) over offsets i0 .. i1 of row j.
  int64_t RowSum(int32_t i0, int32_t i1, int32_t j) const {
    const int64_t* row = &rowPrefix[static_cast<size_t>(j + ry) * (stride + 1)];
    return row[i1 + rx + 1] - row[i0 + rx];
  }

  // Sum of trunc(255 * weight) over offsets i0 .. i1, j0 .. j1.
  int64_t OpaqueSum(int32_t i0, int32_t j0, int32_t i1, int32_t j1) const {
    const size_t ps = stride + 1;
    const size_t a = static_cast<size_t>(j0 + ry) * ps, b = static_cast<size_t>(j1 + ry + 1) * ps;
    const size_t l = static_cast<size_t>(i0 + rx), e = static_cast<size_t>(i1 + rx + 1);
    return opaquePrefix[b + e] - opaquePrefix[b + l] - opaquePrefix[a + e] + opaquePrefix[a + l];
  }
};

}  // namespace

void LightingPassFast(uint32_t* work, int32_t w, int32_t h, const LightingParams& p) {
  if (work == nullptr || w <= 0 || h <= 0) return;
  if (p.specularDensity == 0 && p.edgeDensity == 0) return;

  const int64_t r64 = static_cast<int64_t>(std::min(w, h)) * p.edgeOffset / 200;
  const int32_t r = static_cast<int32_t>(std::clamp<int64_t>(r64, -1, 1 << 20));
  const bool edge = p.edgeDensity != 0 && r > 0;
  const int64_t side = 2 * static_cast<int64_t>(r) + 1;
  const int64_t count = side * side;
  const int64_t edgeDivisor = static_cast<int64_t>(r) * 20;

  // Offsets beyond the buffer's size never reach a pixel inside it.
  const int32_t rx = edge ? std::min(r, w - 1) : 0;
  const int32_t ry = edge ? std::min(r, h - 1) : 0;
  if (edge && (2 * static_cast<int64_t>(rx) + 1) * (2 * static_cast<int64_t>(ry) + 1) > kMaxTableEntries) {
    LightingPass(work, w, h, p);
    return;
  }

  // Counts and weights come from the alphas, which the pass never changes, so they stay
  // valid while the colours are rewritten in place.
  std::optional<CountTable> opaqueCount, fullCount;
  std::optional<EdgeWeights> weights;
  std::optional<RowRuns> rowRuns;
  if (edge) {
    rowRuns.emplace(work, w, h);
    opaqueCount.emplace(work, w, h, [](uint32_t a) { return a != 0; });
    fullCount.emplace(work, w, h, [](uint32_t a) { return a == 255; });
    weights.emplace(rx, ry, p.edge.dx, p.edge.dy);
  }

  // Per window row: the first run and the first partly transparent pixel not yet left
  // behind by the window.
  std::vector<const RowRuns::Run*> runCursor(edge ? static_cast<size_t>(2 * ry + 1) : 0);
  std::vector<const int32_t*> partCursor(runCursor.size());

  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float density = static_cast<float>(p.specularDensity);
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* row = work + static_cast<size_t>(y) * static_cast<size_t>(w);
    const float ny = (static_cast<float>(y) + 0.5f) * 2.0f / fh - 1.0f;
    const float lyny = p.light.dy * ny;
    const int32_t jLo = std::max(-ry, -y), jHi = std::min(ry, h - 1 - y);
    if (edge) {
      for (int32_t j = jLo; j <= jHi; ++j) {
        runCursor[static_cast<size_t>(j + ry)] = rowRuns->RunsBegin(y + j);
        partCursor[static_cast<size_t>(j + ry)] = rowRuns->PartsBegin(y + j);
      }
    }
    for (int32_t x = 0; x < w; ++x) {
      int64_t delta = 0;
      if (edge) {
        const int32_t iLo = std::max(-rx, -x), iHi = std::min(rx, w - 1 - x);
        const uint32_t opaque = opaqueCount->Rect(x + iLo, y + jLo, x + iHi, y + jHi);
        int64_t sum = 0;
        if (opaque != 0) {
          const uint32_t area = static_cast<uint32_t>(iHi - iLo + 1) * static_cast<uint32_t>(jHi - jLo + 1);
          const EdgeWeights& ew = *weights;
          const RowRuns& rows = *rowRuns;
          if (fullCount->Rect(x + iLo, y + jLo, x + iHi, y + jHi) == area) {
            sum = ew.OpaqueSum(iLo, jLo, iHi, jHi);
          } else {
            // Row by row: runs of fully opaque neighbours are lookups, only the partly
            // transparent neighbours are summed term by term. The cursors of each
            // window row only move right as x grows.
            for (int32_t j = jLo; j <= jHi; ++j) {
              const int32_t yy = y + j;
              const int32_t x0 = x + iLo, x1 = x + iHi;
              const size_t cj = static_cast<size_t>(j + ry);
              const RowRuns::Run* run = runCursor[cj];
              const RowRuns::Run* runEnd = rows.RunsEnd(yy);
              while (run != runEnd && run->last < x0) ++run;
              runCursor[cj] = run;
              for (; run != runEnd && run->first <= x1; ++run)
                sum += ew.RowSum(std::max(run->first, x0) - x, std::min(run->last, x1) - x, j);
              const int32_t* part = partCursor[cj];
              const int32_t* partEnd = rows.PartsEnd(yy);
              while (part != partEnd && *part < x0) ++part;
              partCursor[cj] = part;
              if (part == partEnd || *part > x1) continue;
              const uint32_t* nrow = work + static_cast<size_t>(yy) * static_cast<size_t>(w);
              const float* wrow = &ew.weight[cj * ew.stride + static_cast<size_t>(rx)];
              for (; part != partEnd && *part <= x1; ++part) {
                const uint32_t a = nrow[*part] >> 24;
                sum += static_cast<int64_t>(static_cast<float>(a) * wrow[*part - x]);
              }
            }
          }
        }
        delta += (sum / count) * p.edgeDensity / edgeDivisor;
      }
      ApplyLightingDelta(row, x, delta, fw, p.light.dx, lyny, density);
    }
  }
}

}  // namespace render
