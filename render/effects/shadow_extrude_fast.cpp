#include "render/effects/shadow_extrude_fast.h"

#include <algorithm>
#include <cmath>

#include "render/effects/alpha_bounds.h"
#include "render/effects/drop_shadow.h"
#include "render/effects/row_bands.h"
#include "render/effects/shadow_extrude_pixel.h"

namespace render {

namespace {

// Positions stay below 2^21 with frames and shifts up to this size, so single precision
// rounds them by at most a quarter pixel, well inside the margins below; anything larger
// goes to the reference loop.
constexpr int32_t kMaxSide = 1 << 20;

// The columns (or rows) lo .. hi that copies shifted back by up to `step` pixels can
// reach from a box b0 .. b1, widened by two pixels for the rounding of positions.
void Reach(int32_t b0, int32_t b1, float step, int32_t size, int32_t* lo, int32_t* hi) {
  const double sMin = std::min(0.0, static_cast<double>(step));
  const double sMax = std::max(0.0, static_cast<double>(step));
  *lo = static_cast<int32_t>(std::clamp(std::floor(b0 + sMin - 2.0), -1.0, static_cast<double>(size)));
  *hi = static_cast<int32_t>(std::clamp(std::ceil(b1 + sMax + 2.0), -1.0, static_cast<double>(size)));
}

// Columns x0 .. x1 - 1 of a row.
struct Span {
  int32_t x0, x1;
};
using Spans = std::vector<Span>;

// The sorted, disjoint union of two sorted lists of disjoint spans.
void Unite(const Spans& a, const Spans& b, Spans& out) {
  out.clear();
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    const Span s = j >= b.size() || (i < a.size() && a[i].x0 <= b[j].x0) ? a[i++] : b[j++];
    if (!out.empty() && s.x0 <= out.back().x1)
      out.back().x1 = std::max(out.back().x1, s.x1);
    else
      out.push_back(s);
  }
}

Spans Intersect(const Spans& a, const Spans& b) {
  Spans out;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const int32_t x0 = std::max(a[i].x0, b[j].x0), x1 = std::min(a[i].x1, b[j].x1);
    if (x0 < x1) out.push_back({x0, x1});
    (a[i].x1 < b[j].x1 ? i : j)++;
  }
  return out;
}

// The "Line" shadow with copies left out where they cannot change the result. A copy's
// value is its weight times a bilinear alpha of at most 255, and with gradate >= 0 the
// weights do not grow with k: a pixel whose copy j reads four taps of alpha 255 has its
// largest possible value from that copy, and no later copy can raise it. So each row
// walks the copies in order and computes, exactly as ExtrudedAlpha does, only the pixels
// that the copy can reach and that no earlier copy has settled so. A pixel of a solid
// shape is settled by the first copy that covers it, so the work grows with the shape's
// edges times the copies, not with its area times the copies.
//
// Which pixels a copy reaches and settles is found from its nominal shift: source
// column x + cx(k) with cx(k) = floor(-k * stepX / n) taken exactly (and rows alike).
// The single-precision position of a tap rounds (it stays below 2^22) either to a value
// with that floor, or up to the next whole number, whose fraction 0 gives the second tap
// no weight: either way only the 2 x 2 block at the nominal position counts. "Reach":
// some alpha of that block is not 0; "settled": all four are 255.
class LineShadow {
 public:
  LineShadow(const uint32_t* in, int32_t w, int32_t h, const ExtrudeSetup& s)
      : m_in(in), m_w(w), m_h(h), m_s(s) {
    FindBlocks();
    m_cx.resize(static_cast<size_t>(s.n));
    m_cy.resize(static_cast<size_t>(s.n));
    for (int64_t k = 1; k <= s.n; ++k) {
      const float fk = static_cast<float>(k);
      m_cx[static_cast<size_t>(k - 1)] =
          static_cast<int32_t>(std::floor(-static_cast<double>(fk * s.stepX / s.fn)));
      m_cy[static_cast<size_t>(k - 1)] =
          static_cast<int32_t>(std::floor(-static_cast<double>(fk * s.stepY / s.fn)));
    }
  }

  // Row y's shadow alphas into best[0 .. w - 1] (each the largest copy value, 0 when none).
  void Row(int32_t y, std::vector<float>& best, Spans& settled, Spans& merged, Spans& moved) const {
    best.assign(static_cast<size_t>(m_w), 0.0f);
    settled.clear();
    for (int64_t k = 1; k <= m_s.n; ++k) {
      const size_t i = static_cast<size_t>(k - 1);
      const int64_t r = int64_t{y} + m_cy[i];
      if (r < kFirstRow || r >= m_h) continue;
      const size_t row = static_cast<size_t>(r - kFirstRow);
      const int32_t shift = m_cx[i];
      size_t d = 0;  // the first settled span that may reach past the current column
      for (const Span& span : m_reach[row]) {
        int32_t x = std::max(span.x0 - shift, 0);
        const int32_t end = std::min(span.x1 - shift, m_w);
        while (x < end) {
          while (d < settled.size() && settled[d].x1 <= x) ++d;
          if (d < settled.size() && settled[d].x0 <= x) {
            x = settled[d].x1;
            continue;
          }
          const int32_t gapEnd = d < settled.size() ? std::min(end, settled[d].x0) : end;
          for (; x < gapEnd; ++x) {
            const CopyValue c = ExtrudedCopy(m_in, m_w, m_h, x, y, k, m_s);
            best[static_cast<size_t>(x)] = std::max(best[static_cast<size_t>(x)], c.value);
          }
        }
      }
      const Spans& solid = m_solid[row];
      if (solid.empty()) continue;
      moved.clear();
      for (const Span& span : solid) {
        const int32_t x0 = std::max(span.x0 - shift, 0), x1 = std::min(span.x1 - shift, m_w);
        if (x0 < x1) moved.push_back({x0, x1});
      }
      Unite(settled, moved, merged);
      std::swap(settled, merged);
    }
  }

 private:
  // Source rows -1 .. h - 1 hold blocks that reach into the buffer.
  static constexpr int32_t kFirstRow = -1;

  void FindBlocks() {
    // Per buffer row: the columns c whose columns c and c + 1 hold a visible pixel
    // (reach), or only pixels of alpha 255 (solid).
    std::vector<Spans> reachCols(static_cast<size_t>(m_h)), solidCols(static_cast<size_t>(m_h));
    for (int32_t q = 0; q < m_h; ++q) {
      const uint32_t* row = m_in + static_cast<size_t>(q) * static_cast<size_t>(m_w);
      Spans& reach = reachCols[static_cast<size_t>(q)];
      Spans& solid = solidCols[static_cast<size_t>(q)];
      int32_t x = 0;
      while (x < m_w) {
        if ((row[x] >> 24) == 0) {
          ++x;
          continue;
        }
        const int32_t start = x;
        while (x < m_w && (row[x] >> 24) != 0) {
          if ((row[x] >> 24) == 255) {
            const int32_t full = x;
            while (x < m_w && (row[x] >> 24) == 255) ++x;
            if (x - full >= 2) solid.push_back({full, x - 1});
          } else {
            ++x;
          }
        }
        const Span s{start - 1, x};
        if (!reach.empty() && s.x0 <= reach.back().x1)
          reach.back().x1 = s.x1;
        else
          reach.push_back(s);
      }
    }
    // Per source row r: the blocks of rows r and r + 1.
    const size_t rows = static_cast<size_t>(m_h - kFirstRow);
    m_reach.resize(rows);
    m_solid.resize(rows);
    Spans merged;
    for (int32_t r = kFirstRow; r < m_h; ++r) {
      Spans& reach = m_reach[static_cast<size_t>(r - kFirstRow)];
      bool inside = true;
      Spans solid;
      for (int32_t q = r; q <= r + 1; ++q) {
        if (q < 0 || q >= m_h) {
          inside = false;
          continue;
        }
        Unite(reach, reachCols[static_cast<size_t>(q)], merged);
        std::swap(reach, merged);
        solid =
            q == r ? solidCols[static_cast<size_t>(q)] : Intersect(solid, solidCols[static_cast<size_t>(q)]);
      }
      if (inside) m_solid[static_cast<size_t>(r - kFirstRow)] = std::move(solid);
    }
  }

  const uint32_t* m_in;
  int32_t m_w, m_h;
  const ExtrudeSetup& m_s;
  std::vector<int32_t> m_cx, m_cy;  // nominal shift of copy k at index k - 1
  std::vector<Spans> m_reach, m_solid;
};

}  // namespace

void ShadowExtrudeFast(uint32_t* out, const uint32_t* in, int32_t w, int32_t h, int32_t type, float gradate,
                       float offset, float dx, float dy, int32_t density, uint32_t colour) {
  ShadowExtrudeFast(out, in, w, h, type, gradate, offset, dx, dy, density, colour, 0, 0, 1);
}

void ShadowExtrudeFast(uint32_t* out, const uint32_t* in, int32_t w, int32_t h, int32_t type, float gradate,
                       float offset, float dx, float dy, int32_t density, uint32_t colour, int32_t originX,
                       int32_t originY, const RowWork& rows) {
  if (out == nullptr || in == nullptr || w <= 0 || h <= 0) return;
  const float stepX = dx * offset;
  const float stepY = dy * offset;
  if (w > kMaxSide || h > kMaxSide || originX > kMaxSide || originY > kMaxSide || originX < 0 ||
      originY < 0 || !std::isfinite(stepX) || !std::isfinite(stepY) ||
      std::fabs(stepX) > static_cast<float>(kMaxSide) || std::fabs(stepY) > static_cast<float>(kMaxSide)) {
    ExtrudeSetup setup = MakeExtrudeSetup(type, gradate, offset, dx, dy, density);
    setup.originX = originX;
    setup.originY = originY;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
            (ExtrudedAlpha(in, w, h, x, y, setup) << 24) + (colour & 0x00FFFFFFu);
    return;
  }

  // Bounding box of the layer's non-transparent pixels.
  const AlphaBounds b = FindAlphaBounds(in, w, h);

  const uint32_t plain = colour & 0x00FFFFFFu;
  std::fill_n(out, static_cast<size_t>(w) * static_cast<size_t>(h), plain);
  if (b.Empty()) return;  // a transparent layer casts nothing
  int32_t xLo, xHi, yLo, yHi;
  Reach(b.x0, b.x1, stepX, w, &xLo, &xHi);
  Reach(b.y0, b.y1, stepY, h, &yLo, &yHi);
  xLo = std::max(xLo, 0);
  yLo = std::max(yLo, 0);
  xHi = std::min(xHi, w - 1);
  yHi = std::min(yHi, h - 1);

  ExtrudeSetup setup = MakeExtrudeSetup(type, gradate, offset, dx, dy, density);
  setup.originX = originX;
  setup.originY = originY;
  if (setup.n > 1 && gradate >= 0.0f) {
    const LineShadow line(in, w, h, setup);
    ForRowBands(yLo, yHi + 1, 16, rows.threads, [&](int32_t y0, int32_t y1, int32_t) {
      std::vector<float> best;
      Spans settled, merged, moved;
      for (int32_t y = y0; y < y1; ++y) {
        rows.CheckAt(y - y0);
        line.Row(y, best, settled, merged, moved);
        uint32_t* row = out + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int32_t x = xLo; x <= xHi; ++x)
          row[x] = (ShadowAlphaOf(best[static_cast<size_t>(x)], setup) << 24) + plain;
      }
    });
    return;
  }
  // Inside the reachable box, the reference computation pixel for pixel.
  ForRowBands(yLo, yHi + 1, 16, rows.threads, [&](int32_t y0, int32_t y1, int32_t) {
    for (int32_t y = y0; y < y1; ++y) {
      rows.CheckAt(y - y0);
      for (int32_t x = xLo; x <= xHi; ++x)
        out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
            (ExtrudedAlpha(in, w, h, x, y, setup) << 24) + plain;
    }
  });
}

}  // namespace render
