#include "render/effects/lighting_fast.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "render/effects/lighting_pixel.h"
#include "render/effects/row_bands.h"
#include "render/primitives/primitive_helpers.h"

namespace render {

namespace {

// Weight tables beyond this many offsets are not built; such windows (far larger than
// any frame) go to the reference pass.
constexpr int64_t kMaxTableEntries = int64_t{1} << 22;

// Each row of the buffer as its runs of fully opaque pixels and its partly transparent
// pixels with their alphas (transparent pixels add nothing to an edge sum). Found before
// the pass rewrites any colour, so the sums never read the buffer being rewritten.
class RowRuns {
 public:
  struct Run {
    int32_t first, last;
  };
  struct Part {
    int32_t x;
    float alpha;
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
          m_parts.push_back({x, static_cast<float>(a)});
        }
      }
      m_runStart[static_cast<size_t>(y) + 1] = m_runs.size();
      m_partStart[static_cast<size_t>(y) + 1] = m_parts.size();
    }
  }
  const Run* RunsBegin(int32_t y) const { return m_runs.data() + m_runStart[static_cast<size_t>(y)]; }
  const Run* RunsEnd(int32_t y) const { return m_runs.data() + m_runStart[static_cast<size_t>(y) + 1]; }
  const Part* PartsBegin(int32_t y) const { return m_parts.data() + m_partStart[static_cast<size_t>(y)]; }
  const Part* PartsEnd(int32_t y) const { return m_parts.data() + m_partStart[static_cast<size_t>(y) + 1]; }
  // Whether row y holds a pixel whose alpha is not 0.
  bool Covered(int32_t y) const { return RunsBegin(y) != RunsEnd(y) || PartsBegin(y) != PartsEnd(y); }

 private:
  std::vector<size_t> m_runStart, m_partStart;
  std::vector<Run> m_runs;
  std::vector<Part> m_parts;
};

// Per-offset tables of the edge sum, indexed by window row j + ry and by t = rx - i, so
// that the pixels x = c - rx + t a neighbour in column c reaches are walked forward:
//  - weight: i * ex + j * ey, rounded as the reference pass rounds it;
//  - step: the sum of trunc(255 * weight) over offsets rx - t .. rx, which is what a run
//    of fully opaque pixels starting at column c adds to pixel x (its whole row sum for
//    t = 2 rx, and for every pixel further right).
struct EdgeWeights {
  int32_t rx = 0, ry = 0;
  size_t stride = 0;  // 2 rx + 1
  std::vector<float> weight;
  std::vector<int64_t> step;

  EdgeWeights(int32_t rxIn, int32_t ryIn, float ex, float ey) : rx(rxIn), ry(ryIn) {
    stride = static_cast<size_t>(2 * rx + 1);
    const size_t rows = static_cast<size_t>(2 * ry + 1);
    weight.resize(stride * rows);
    step.resize(stride * rows);
    for (int32_t j = -ry; j <= ry; ++j) {
      const float jy = static_cast<float>(j) * ey;
      float* wrow = &weight[static_cast<size_t>(j + ry) * stride];
      int64_t* srow = &step[static_cast<size_t>(j + ry) * stride];
      int64_t run = 0;
      for (int32_t t = 0; t <= 2 * rx; ++t) {
        const float wgt = static_cast<float>(rx - t) * ex + jy;
        wrow[t] = wgt;
        run += static_cast<int64_t>(255.0f * wgt);
        srow[t] = run;
      }
    }
  }
};

// The edge sums of one row, gathered by letting every neighbour add its terms to the
// pixels whose windows hold it. A run of fully opaque pixels [s, e] adds step(s - x)
// minus step(e + 1 - x): 2 rx + 1 terms at each end and a constant beyond, which goes
// into a running difference. A partly transparent neighbour adds its own 2 rx + 1
// terms. All terms are integers, so the order of the additions does not matter.
class EdgeRowSums {
 public:
  EdgeRowSums(const RowRuns& runs, int32_t w, int32_t h, const EdgeWeights& weights)
      : m_w(w),
        m_h(h),
        m_ew(weights),
        m_runs(runs),
        m_direct(static_cast<size_t>(w)),
        m_delta(static_cast<size_t>(w) + 1) {}

  // Fills Sum(x) for every pixel of row y.
  void Compute(int32_t y) {
    std::fill(m_direct.begin(), m_direct.end(), 0);
    std::fill(m_delta.begin(), m_delta.end(), 0);
    const int32_t ry = m_ew.ry;
    const int32_t jLo = std::max(-ry, -y), jHi = std::min(ry, m_h - 1 - y);
    for (int32_t j = jLo; j <= jHi; ++j) {
      const int32_t yy = y + j;
      const size_t wr = static_cast<size_t>(j + ry) * m_ew.stride;
      const int64_t* step = &m_ew.step[wr];
      for (const RowRuns::Run* run = m_runs.RunsBegin(yy); run != m_runs.RunsEnd(yy); ++run) {
        AddStep(run->first, step, 1);
        AddStep(run->last + 1, step, -1);
      }
      const float* weight = &m_ew.weight[wr];
      for (const RowRuns::Part* part = m_runs.PartsBegin(yy); part != m_runs.PartsEnd(yy); ++part) {
        const int32_t c = part->x;
        const float alpha = part->alpha;
        const int32_t t0 = FirstT(c), n = LastT(c) - t0 + 1;
        int64_t* out = m_direct.data() + (c - m_ew.rx + t0);
        const float* wt = weight + t0;
        for (int32_t t = 0; t < n; ++t) out[t] += static_cast<int64_t>(alpha * wt[t]);
      }
    }
    int64_t running = 0;
    for (int32_t x = 0; x < m_w; ++x) {
      running += m_delta[static_cast<size_t>(x)];
      m_direct[static_cast<size_t>(x)] += running;
    }
  }
  int64_t Sum(int32_t x) const { return m_direct[static_cast<size_t>(x)]; }

 private:
  // What a step of fully opaque pixels beginning at column c adds (sign 1) or, where a
  // run ends just before c, takes away (sign -1).
  void AddStep(int32_t c, const int64_t* step, int64_t sign) {
    const int32_t rx = m_ew.rx;
    const int32_t t0 = FirstT(c), n = LastT(c) - t0 + 1;
    int64_t* out = m_direct.data() + (c - rx + t0);
    const int64_t* st = step + t0;
    for (int32_t t = 0; t < n; ++t) out[t] += sign * st[t];
    if (c + rx + 1 < m_w) m_delta[static_cast<size_t>(c + rx + 1)] += sign * step[2 * rx];
  }
  // The offsets t of the pixels x = c - rx + t inside the row that column c reaches.
  int32_t FirstT(int32_t c) const { return std::max(0, m_ew.rx - c); }
  int32_t LastT(int32_t c) const { return std::min(2 * m_ew.rx, m_w - 1 - c + m_ew.rx); }

  int32_t m_w, m_h;
  const EdgeWeights& m_ew;
  const RowRuns& m_runs;
  std::vector<int64_t> m_direct, m_delta;
};

}  // namespace

void LightingPassFast(uint32_t* work, int32_t w, int32_t h, const LightingParams& p) {
  LightingPassFast(work, w, h, p, FramePlacement::Whole(w, h), false, 1);
}

void LightingPassFast(uint32_t* work, int32_t w, int32_t h, const LightingParams& p,
                      const FramePlacement& place, bool keepTransparent, const RowWork& rows) {
  if (work == nullptr || w <= 0 || h <= 0) return;
  if (p.specularDensity == 0 && p.edgeDensity == 0) return;

  const int64_t r64 = static_cast<int64_t>(std::min(place.frameW, place.frameH)) * p.edgeOffset / 200;
  const int32_t r = static_cast<int32_t>(std::clamp<int64_t>(r64, -1, 1 << 20));
  const bool edge = p.edgeDensity != 0 && r > 0;
  const int64_t side = 2 * static_cast<int64_t>(r) + 1;
  const int64_t count = side * side;
  const int64_t edgeDivisor = static_cast<int64_t>(r) * 20;

  // Offsets beyond the buffer's size never reach a pixel inside it; outside the buffer
  // the frame is transparent, which adds nothing to a sum.
  const int32_t rx = edge ? std::min(r, w - 1) : 0;
  const int32_t ry = edge ? std::min(r, h - 1) : 0;
  if (edge && (2 * static_cast<int64_t>(rx) + 1) * (2 * static_cast<int64_t>(ry) + 1) > kMaxTableEntries) {
    if (place.x != 0 || place.y != 0 || place.frameW != w || place.frameH != h) {
      // A whole frame of this part for the reference pass (only absurd offsets get here).
      std::vector<uint32_t> frame(static_cast<size_t>(place.frameW) * static_cast<size_t>(place.frameH), 0u);
      for (int32_t y = 0; y < h; ++y)
        std::copy_n(work + static_cast<size_t>(y) * w, w,
                    frame.data() + static_cast<size_t>(place.y + y) * place.frameW + place.x);
      LightingPass(frame.data(), place.frameW, place.frameH, p);
      for (int32_t y = 0; y < h; ++y) {
        const uint32_t* from = frame.data() + static_cast<size_t>(place.y + y) * place.frameW + place.x;
        uint32_t* to = work + static_cast<size_t>(y) * w;
        for (int32_t x = 0; x < w; ++x)
          if (!keepTransparent || (to[x] >> 24) != 0) to[x] = from[x];
      }
      return;
    }
    LightingPass(work, w, h, p);
    return;
  }

  // The sums come from the alphas, which the pass never changes, so the runs found
  // before the pass stay valid while the colours are rewritten in place.
  std::optional<EdgeWeights> weights;
  std::optional<RowRuns> runs;
  if (edge) {
    weights.emplace(rx, ry, p.edge.dx, p.edge.dy);
    runs.emplace(work, w, h);
  }

  const float fw = static_cast<float>(place.frameW);
  const float fh = static_cast<float>(place.frameH);
  const float density = static_cast<float>(p.specularDensity);
  // Bands of rows, each with sums of its own; the rows are independent.
  ForRowBands(0, h, 16, rows.threads, [&](int32_t y0, int32_t y1, int32_t) {
    std::optional<EdgeRowSums> sums;
    if (edge) sums.emplace(*runs, w, h, *weights);
    for (int32_t y = y0; y < y1; ++y) {
      rows.CheckAt(y - y0);
      uint32_t* row = work + static_cast<size_t>(y) * static_cast<size_t>(w);
      const float ny = (static_cast<float>(place.y + y) + 0.5f) * 2.0f / fh - 1.0f;
      const float lyny = p.light.dy * ny;
      if (keepTransparent) {
        // Rows without a visible pixel have nothing to light.
        if (edge ? !runs->Covered(y) : std::all_of(row, row + w, [](uint32_t c) { return (c >> 24) == 0; }))
          continue;
      }
      if (edge) sums->Compute(y);
      for (int32_t x = 0; x < w; ++x) {
        if (keepTransparent && (row[x] >> 24) == 0) continue;
        const int64_t delta = edge ? (sums->Sum(x) / count) * p.edgeDensity / edgeDivisor : 0;
        ApplyLightingDelta(row, x, place.x + x, delta, fw, p.light.dx, lyny, density);
      }
    }
  });
}

}  // namespace render
