#include "render/effects/source_reads.h"

#include <array>
#include <bit>
#include <cmath>
#include <set>
#include <vector>

#include "core/document.h"
#include "core/primitive_table.h"
#include "render/effects/layer_effects.h"
#include "render/effects/layer_frame.h"
#include "render/effects/reduction_radius.h"
#include "render/effects/sample_footprint.h"
#include "render/effects/sampling.h"

namespace render {

namespace {

// Layouts beyond this many (an animated zoom, offset or turn) read nearly every pixel
// between them; finding their reads would cost more than it saves.
constexpr size_t kMaxLayouts = 8;

// A layout as the sampler sees it: the matrix's six used elements (bit patterns) and the
// reduction radius.
using Layout = std::array<uint64_t, 7>;

struct Sampling {
  Matrix3 m;
  int32_t r = 0;
};

// Taps of one sample: 2 x 2 for the bilinear sampler, else the box filter's.
int64_t TapsPerSample(int32_t r) {
  if (r < 2) return 4;
  const int64_t taps = 2 * static_cast<int64_t>(r) / BoxFilterStep(r) + 1;
  return taps * taps;
}

// Marks what frame pixel (x, y) reads under `s`: the four neighbours of a bilinear sample
// (at floor(q - 0.5) and one further, which is where both the plain and the many-lane
// sampler look), or every tap of the box filter that lies on the source.
void MarkReads(const Sampling& s, const SourceView& shape, int32_t x, int32_t y, DrawRegion& out) {
  double qx, qy;
  s.m.Apply(x + 0.5, y + 0.5, qx, qy);
  if (s.r < 2) {
    const double u = std::floor(qx - 0.5), v = std::floor(qy - 0.5);
    if (!(u > -2.0 && v > -2.0 && u < shape.width && v < shape.height)) return;
    const int32_t x0 = static_cast<int32_t>(u), y0 = static_cast<int32_t>(v);
    out.MarkRun(y0, x0, x0 + 2);
    out.MarkRun(y0 + 1, x0, x0 + 2);
    return;
  }
  BoxTaps t;
  if (!FindBoxTaps(shape, qx, qy, s.r, &t)) return;
  for (int64_t j = t.row0; j <= t.row1; ++j) {
    const int32_t row = static_cast<int32_t>(t.cy - s.r + j * t.step);
    if (t.step == 1) {
      out.MarkRun(row, static_cast<int32_t>(t.cx - s.r + t.col0),
                  static_cast<int32_t>(t.cx - s.r + t.col1 + 1));
      continue;
    }
    for (int64_t i = t.col0; i <= t.col1; ++i) out.Mark(static_cast<int32_t>(t.cx - s.r + i * t.step), row);
  }
}

}  // namespace

bool FindSourceReads(const core::Layer& layer, int32_t W, int32_t H, int32_t w, int32_t h, int32_t first,
                     int32_t end, int32_t count, DrawRegion* out) {
  if (layer.Primitive == core::kPrimImage || layer.Primitive == core::kPrimText) return false;
  if (W <= 0 || H <= 0 || w <= 0 || h <= 0 || first >= end) return false;

  static const core::AnimCurve kDefaultCurves[core::kCurveCount] = {};
  const core::AnimCurve* curves = layer.document != nullptr ? layer.document->curves : kDefaultCurves;
  std::set<Layout> seen;
  std::vector<Sampling> layouts;
  for (int32_t frame = first; frame < end; ++frame) {
    if (!FrameMaskShows(layer, frame, count)) continue;
    const PassPlan plan = PlanPasses(layer, frame, count);
    for (int32_t k = 0; k < plan.passes; ++k) {
      const LayerFrameParams p = EvaluateLayerParams(layer, curves, plan.firstIndex + k, plan.passCount);
      if (p.zoomX == 0.0f || p.zoomY == 0.0f) break;
      Sampling s{LayoutMatrix(p, layer.KeepDir != 0, W, H, w, h), ReductionRadius(W, H, w, h, p.zoomX)};
      const Layout key{std::bit_cast<uint64_t>(s.m.m[0]), std::bit_cast<uint64_t>(s.m.m[1]),
                       std::bit_cast<uint64_t>(s.m.m[2]), std::bit_cast<uint64_t>(s.m.m[3]),
                       std::bit_cast<uint64_t>(s.m.m[4]), std::bit_cast<uint64_t>(s.m.m[5]),
                       static_cast<uint64_t>(s.r)};
      if (!seen.insert(key).second) continue;
      if (layouts.size() == kMaxLayouts) return false;
      layouts.push_back(s);
    }
  }

  // Which frame pixels can read the source at all: the footprint of the whole raster.
  const AlphaBounds whole{0, 0, W - 1, H - 1};
  std::vector<SampleFootprint> footprints(layouts.size());
  const int64_t pixels = static_cast<int64_t>(W) * H;
  int64_t reads = 0;
  for (size_t i = 0; i < layouts.size(); ++i) {
    FindSampleFootprint(layouts[i].m, layouts[i].r, whole, w, h, &footprints[i]);
    int64_t samples = 0;
    for (const RowSpan& span : footprints[i].spans) samples += std::max(span.x1 - span.x0, 0);
    reads += samples * TapsPerSample(layouts[i].r);
    // Taps beyond twice the raster's pixels (counting those outside it and those that
    // windows share) take longer to mark than most primitives take to draw.
    if (reads > 2 * pixels) return false;
  }

  DrawRegion region(W, H);
  const SourceView shape(nullptr, W, H);
  for (size_t i = 0; i < layouts.size(); ++i) {
    const SampleFootprint& f = footprints[i];
    for (int32_t y = f.box.y0; y < f.box.y1; ++y) {
      const RowSpan span = f.spans[static_cast<size_t>(y)];
      for (int32_t x = span.x0; x < span.x1; ++x) MarkReads(layouts[i], shape, x, y, region);
    }
  }
  // The bilinear sampler reads pixel (0, 0) for the colour of the edge.
  region.Mark(0, 0);
  // Reads of half the raster or more: it might as well be drawn whole.
  if (region.Count() * 2 > pixels) return false;
  *out = std::move(region);
  return true;
}

}  // namespace render
