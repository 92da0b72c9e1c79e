#include "render/effects/band_export.h"

#include <QString>
#include <algorithm>
#include <atomic>
#include <climits>
#include <map>
#include <new>
#include <vector>

#include "core/document.h"
#include "core/parallel_for.h"
#include "core/primitive_table.h"
#include "core/prompt.h"
#include "render/effects/alpha_bounds.h"
#include "render/effects/compose_layers.h"
#include "render/effects/compose_layers_parallel.h"
#include "render/effects/downsample.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/frame_signature.h"
#include "render/effects/frame_sink.h"
#include "render/effects/layer_effects.h"
#include "render/effects/layer_frame.h"
#include "render/effects/pass_stop.h"
#include "render/effects/row_bands.h"
#include "render/effects/source_reads.h"
#include "render/primitives/draw_region.h"
#include "render/primitives/render_primitive.h"

namespace render {

namespace {

// Thrown by a frame whose kept layer frame failed to draw: the render ends with that
// layer frame's own failure.
struct KeptFailed {};

enum : int { kWaiting = 0, kReady = 1, kFailed = 2 };

// Runs work, then marks `state` ready, or failed when work throws (and rethrows), and
// wakes those that wait on it.
template <typename Work>
void Settle(std::atomic<int>& state, Work&& work) {
  try {
    work();
  } catch (...) {
    state.store(kFailed, std::memory_order_release);
    state.notify_all();
    throw;
  }
  state.store(kReady, std::memory_order_release);
  state.notify_all();
}

// A layer frame drawn once and composed by every frame that draws it alike: its pixels
// inside `rect` (the rest of the frame is transparent).
struct Kept {
  size_t slot = 0;    // of the layer among the enabled ones
  int32_t frame = 0;  // the frame it is drawn for
  PixelRect rect;
  std::vector<uint32_t> pixels;  // rect.Width() x rect.Height()
  std::atomic<int> state{kWaiting};
  std::atomic<int32_t> uses{0};  // frames still to compose it; the last one frees it

  LayerPixels View() const {
    LayerPixels v;
    v.rect = rect;
    v.pixels = pixels.data();
    v.stride = rect.Width();
    return v;
  }
};

// One frame asked for: for each enabled layer the kept frame it composes (or -1: the
// frame draws that layer itself), or the earlier frame it is a copy of.
struct FramePlan {
  int32_t frame = 0;
  std::vector<int32_t> kept;
  int32_t sameAs = -1;  // index into the plans
};

// A worker's buffers, made on its own thread at its first frame and kept for the next.
struct Worker {
  // The part of the frame being composed that its layers reach, and room to lay it out
  // anew when a layer reaches further.
  std::vector<uint32_t> compose, spare;
  std::vector<uint32_t> canvas;  // a whole frame for layers drawn in several passes
  core::LayerBitmap raster;      // Image and Text layers' per-frame source
  ScratchContent rasterHolds;    // what `raster` holds
  EffectScratch effects;
};

// Draws every layer's primitive into its SourceBitmap, as a pass does (the same rasters,
// Enable and "Err" messages) but without strips: first every raster sized and cleared,
// then the primitives drawn whole (text, pictures, shapes), each on one worker, beside the
// bands of rows of the others, all spread over every worker. With `onlyRead` a primitive
// drawn by rows is drawn only where frames first .. end - 1 read it (see FindSourceReads),
// and only where it can cover: the pixels left transparent are either never read or
// transparent in the whole drawing too, and the fast chain's samples do not depend on the
// colour of a transparent pixel.
void DrawPrimitives(core::Document& doc, int32_t threads, bool onlyRead, int32_t first, int32_t end) {
  std::vector<core::Layer*> layers;
  for (const auto& layer : doc.layers) layers.push_back(layer.get());
  const size_t n = layers.size();
  std::vector<char> failed(n, 0), restricted(n, 0);
  std::vector<DrawRegion> regions(n);
  core::ParallelFor(n, threads, [&](size_t i, int32_t) {
    core::Layer& layer = *layers[i];
    const RasterSize size = PrimitiveRasterSize(layer, doc);
    layer.SourceWidth = size.width;
    layer.SourceHeight = size.height;
    if (size.width == 0 || size.height == 0) {
      layer.SourceBitmap.Release();
      return;
    }
    if (!DrawnByRows(layer)) return;
    if (!PreparePrimitiveRaster(layer, doc, layer.SourceBitmap)) {
      layer.SourceBitmap.Release();
      failed[i] = 1;
      return;
    }
    if (!onlyRead) return;
    if (!FindSourceReads(layer, size.width, size.height, doc.prefs.WorkFrameWidth, doc.prefs.WorkFrameHeight,
                         first, end, doc.prefs.FrameCount, &regions[i]))
      regions[i] = DrawRegion::Whole(size.width, size.height);
    restricted[i] = 1;
  });
  struct Item {
    size_t layer;
    int32_t first, end;  // rows; end < 0: the whole primitive
  };
  std::vector<Item> items;
  for (size_t i = 0; i < n; ++i)
    if (layers[i]->SourceWidth > 0 && layers[i]->SourceHeight > 0 && !DrawnByRows(*layers[i]))
      items.push_back({i, 0, -1});
  for (size_t i = 0; i < n; ++i) {
    const core::LayerBitmap& raster = layers[i]->SourceBitmap;
    if (!DrawnByRows(*layers[i]) || failed[i] != 0 || raster.Empty()) continue;
    const int32_t rows = std::clamp(raster.height / (4 * std::max(threads, 1)), 8, 128);
    for (int32_t y = 0; y < raster.height; y += rows)
      items.push_back({i, y, std::min(raster.height, y + rows)});
  }
  core::ParallelFor(items.size(), threads, [&](size_t k, int32_t) {
    const Item& item = items[k];
    core::Layer& layer = *layers[item.layer];
    if (item.end >= 0) {
      RenderPrimitiveRows(layer, doc, layer.SourceBitmap, item.first, item.end,
                          restricted[item.layer] != 0 ? &regions[item.layer] : nullptr);
    } else if (!RenderPrimitiveInto(layer, doc, layer.SourceBitmap, 0, 0)) {
      layer.SourceBitmap.Release();
      failed[item.layer] = 1;
    }
  });
  const bool anySolo = doc.AnySolo();
  for (size_t i = 0; i < layers.size(); ++i) {
    core::Layer& layer = *layers[i];
    if (failed[i] != 0) doc.GetPrompt().Message(QStringLiteral("Err"));
    layer.StripBitmap.Release();
    layer.Dirty = 0;
    // As Document::ComputeEnable decides for a layer with its rasters, which here are the
    // source alone.
    if (layer.Primitive == core::kPrimNone || layer.SourceBitmap.Empty())
      layer.Enable = 0;
    else
      layer.Enable = (anySolo ? layer.VisibleSolo : doc.Visible(layer.index)) != 0 ? 1 : 0;
  }
}

class BandRender {
 public:
  BandRender(core::Document& doc, bool opaqueBackground, int32_t frameIndex, const RenderSettings& settings,
             int32_t workers, uint64_t reuseBytes, FrameSink& sink)
      : m_doc(doc),
        m_p(doc.prefs),
        m_settings(settings),
        m_stop(settings.stop),
        m_background(opaqueBackground ? BackgroundPixel(m_p.BkColorR, m_p.BkColorG, m_p.BkColorB) : 0u),
        m_frameIndex(frameIndex),
        m_workers(std::max(workers, 1)),
        m_reuseBytes(reuseBytes),
        m_sink(sink) {}

  bool Run();

 private:
  void Plan();
  LayerPixels Draw(size_t slot, int32_t frame, Worker& w);
  void DrawKept(Kept& k, Worker& w);
  void ComposeBase();
  void ComposeIntoBase(size_t first, size_t end);
  void ReduceBase();
  void DrawBatches(std::vector<Worker>& workers, int32_t frames);
  void BeginSink(int32_t frames);
  const Kept& WaitFor(Kept& k);
  void Release(Kept& k);
  void RenderFrame(size_t k, Worker& w);
  void CopyFrame(size_t k);
  FrameTarget OutputOf(int32_t frame);
  void Hold(size_t k, const FrameTarget& out);

  core::Document& m_doc;
  const core::Prefs& m_p;
  const RenderSettings& m_settings;
  PassStop m_stop;
  const uint32_t m_background;
  const int32_t m_frameIndex;
  const int32_t m_workers;
  const uint64_t m_reuseBytes;
  FrameSink& m_sink;

  int32_t m_factor = 1;
  int32_t m_w = 0, m_h = 0;  // working frame
  size_t m_n = 0;            // its pixels
  std::vector<core::Layer*> m_enabled;
  std::vector<AlphaBounds> m_bounds;             // of each enabled layer's SourceBitmap
  std::vector<char> m_keptOnly;                  // every frame composes the layer from kept frames
  std::vector<std::atomic<int32_t>> m_keptLeft;  // its kept frames still to draw
  std::vector<FramePlan> m_plans;
  std::vector<Kept> m_kept;
  // The enabled layers below this one are the same in every frame drawn: they are
  // composed once, into m_base (when there is at least one), and every frame starts from
  // there. m_baseOut is m_base reduced to output size: every frame's output outside the
  // part its own layers reach.
  size_t m_prefix = 0;
  // Non-zero: the prefix is every layer of the one frame drawn, its kept frames drawn and
  // composed this many at a time (the reuse budget holds no more at once).
  size_t m_batch = 0;
  Kept m_base;
  std::vector<uint32_t> m_baseOut;
  std::vector<size_t> m_distinct;  // plans drawn, in order
  std::vector<std::atomic<int>> m_frameState;
  // The output of a drawn frame that later frames copy, held until the last has: the
  // sink may have consumed the frame itself by then.
  std::vector<std::vector<uint32_t>> m_held;
  std::vector<std::atomic<int32_t>> m_heldUses;
  std::atomic<int> m_outState{kWaiting};  // the sink has begun
};

void BandRender::Plan() {
  const int32_t count = m_p.FrameCount;
  const bool reuse = m_settings.kernels == KernelChoice::kFast;
  if (m_frameIndex >= 0) {
    m_plans.push_back({m_frameIndex, {}, -1});
  } else {
    for (int32_t f = 0; f < count; ++f) m_plans.push_back({f, {}, -1});
  }
  for (const auto& layer : m_doc.layers)
    if (layer->Enable != 0 && !layer->SourceBitmap.Empty()) m_enabled.push_back(layer.get());

  // Groups of layer frames drawn alike: one per (layer, signature) with the fast
  // kernels, one per layer frame with the reference loops.
  struct Group {
    size_t layer = 0;
    int32_t frame = 0;  // the first frame that draws it
    int32_t uses = 0;   // frames drawn (not copied) that compose it
  };
  std::vector<Group> groups;
  std::vector<std::vector<int32_t>> groupOf(m_plans.size(), std::vector<int32_t>(m_enabled.size(), -1));
  for (size_t i = 0; i < m_enabled.size(); ++i) {
    std::map<std::vector<uint32_t>, int32_t> seen;
    for (size_t k = 0; k < m_plans.size(); ++k) {
      const int32_t frame = m_plans[k].frame;
      int32_t id = static_cast<int32_t>(groups.size());
      if (reuse) {
        const auto [it, fresh] = seen.try_emplace(FrameSignature(*m_enabled[i], frame, count), id);
        id = it->second;
        if (!fresh) {
          groupOf[k][i] = id;
          continue;
        }
      }
      groups.push_back({i, frame, 0});
      groupOf[k][i] = id;
    }
  }
  // Frames whose every layer is drawn alike are copies of the first of them.
  if (reuse) {
    std::map<std::vector<int32_t>, size_t> firstOf;
    for (size_t k = 0; k < m_plans.size(); ++k) {
      const auto [it, fresh] = firstOf.try_emplace(groupOf[k], k);
      if (!fresh) m_plans[k].sameAs = static_cast<int32_t>(it->second);
    }
  }
  for (size_t k = 0; k < m_plans.size(); ++k) {
    if (m_plans[k].sameAs < 0) m_distinct.push_back(k);
    if (m_plans[k].sameAs < 0)
      for (int32_t g : groupOf[k]) ++groups[static_cast<size_t>(g)].uses;
  }

  // Which groups are kept: those that several frames compose, the most used first; and
  // when there are fewer frames than workers, every layer frame, so that the layers of a
  // frame are drawn side by side. Never more than the reuse budget.
  const bool spread = m_distinct.size() < static_cast<size_t>(m_workers);
  std::vector<size_t> candidates;
  for (size_t g = 0; g < groups.size(); ++g)
    if (groups[g].uses >= 2 || (spread && groups[g].uses >= 1)) candidates.push_back(g);
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](size_t a, size_t b) { return groups[a].uses > groups[b].uses; });
  // One frame of the budget is the composed base.
  const uint64_t frameBytes = BufferBytes(m_w, m_h);
  const size_t fit =
      frameBytes > 0 ? static_cast<size_t>(std::min<uint64_t>(m_reuseBytes / frameBytes, SIZE_MAX)) : 0;
  // A single frame drawn (one frame asked for, or every frame alike) keeps all its layer
  // frames nonetheless: they are all composed into the base, a batch of them at a time,
  // so that the frame's layers are drawn side by side whatever their number.
  if (candidates.size() + 1 > fit) {
    if (spread && m_distinct.size() == 1 && fit >= 2)
      m_batch = fit - 1;
    else
      candidates.resize(fit > 0 ? fit - 1 : 0);
  }
  // Drawn in the order the frames need them.
  std::sort(candidates.begin(), candidates.end(), [&](size_t a, size_t b) {
    return groups[a].frame != groups[b].frame ? groups[a].frame < groups[b].frame
                                              : groups[a].layer < groups[b].layer;
  });
  std::vector<int32_t> keptOf(groups.size(), -1);
  m_kept = std::vector<Kept>(candidates.size());
  for (size_t j = 0; j < candidates.size(); ++j) {
    const Group& g = groups[candidates[j]];
    m_kept[j].slot = g.layer;
    m_kept[j].frame = g.frame;
    m_kept[j].uses.store(g.uses, std::memory_order_relaxed);
    keptOf[candidates[j]] = static_cast<int32_t>(j);
  }
  for (size_t k : m_distinct) {
    m_plans[k].kept.resize(m_enabled.size());
    for (size_t i = 0; i < m_enabled.size(); ++i)
      m_plans[k].kept[i] = keptOf[static_cast<size_t>(groupOf[k][i])];
  }
  // The layers that every frame drawn composes from the same kept frame, from the bottom
  // up: only the base composes them, so they are freed once it is done.
  if (!m_kept.empty() && !m_distinct.empty()) {
    const FramePlan& first = m_plans[m_distinct.front()];
    while (m_prefix < m_enabled.size() && first.kept[m_prefix] >= 0 &&
           std::all_of(m_distinct.begin(), m_distinct.end(),
                       [&](size_t k) { return m_plans[k].kept[m_prefix] == first.kept[m_prefix]; }))
      m_kept[static_cast<size_t>(first.kept[m_prefix++])].uses.store(1, std::memory_order_relaxed);
  }
  m_keptOnly.assign(m_enabled.size(), 1);
  m_keptLeft = std::vector<std::atomic<int32_t>>(m_enabled.size());
  for (size_t k : m_distinct)
    for (size_t i = 0; i < m_enabled.size(); ++i)
      if (m_plans[k].kept[i] < 0) m_keptOnly[i] = 0;
  for (const Kept& k : m_kept) m_keptLeft[k.slot].fetch_add(1, std::memory_order_relaxed);
  m_frameState = std::vector<std::atomic<int>>(m_plans.size());
  m_held.resize(m_plans.size());
  m_heldUses = std::vector<std::atomic<int32_t>>(m_plans.size());
  for (const FramePlan& plan : m_plans)
    if (plan.sameAs >= 0)
      m_heldUses[static_cast<size_t>(plan.sameAs)].fetch_add(1, std::memory_order_relaxed);
}

LayerPixels BandRender::Draw(size_t slot, int32_t frame, Worker& w) {
  m_stop.Check();
  LayerFrameTools tools;
  tools.scratch = &w.raster;
  tools.kernels = m_settings.kernels;
  tools.effects = &w.effects;
  tools.content = &w.rasterHolds;
  tools.sourceBounds = &m_bounds[slot];
  tools.sourceIsStatic = true;  // drawn once by DrawPrimitives
  return RenderLayerFrameOverTransparency(*m_enabled[slot], m_w, m_h, frame, m_p.FrameCount, tools, w.canvas);
}

void BandRender::DrawKept(Kept& k, Worker& w) {
  Settle(k.state, [&] {
    // Drawn before the frames start, while workers are free: the layer's stages spread
    // their rows over them.
    w.effects.threads = m_workers;
    LayerPixels v;
    try {
      v = Draw(k.slot, k.frame, w);
    } catch (...) {
      w.effects.threads = 1;
      throw;
    }
    w.effects.threads = 1;
    k.rect = v.rect;
    const int32_t width = v.rect.Width();
    k.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(v.rect.Height()));
    for (int32_t y = v.rect.y0; y < v.rect.y1; ++y)
      std::copy_n(v.Row(y), width, k.pixels.data() + static_cast<size_t>(y - v.rect.y0) * width);
    // A layer that no frame draws itself needs its source no more once its last kept
    // frame is drawn.
    if (m_keptOnly[k.slot] != 0 && m_keptLeft[k.slot].fetch_sub(1, std::memory_order_acq_rel) == 1)
      m_enabled[k.slot]->SourceBitmap.Release();
  });
}

const Kept& BandRender::WaitFor(Kept& k) {
  // Every kept frame (and the base) is handed out before any frame, so it is being drawn
  // or done.
  int state;
  while ((state = k.state.load(std::memory_order_acquire)) == kWaiting) k.state.wait(kWaiting);
  if (state == kFailed) throw KeptFailed{};
  return k;
}

FrameTarget BandRender::OutputOf(int32_t frame) {
  // The sink begins with the first work item, handed out before every frame.
  int state;
  while ((state = m_outState.load(std::memory_order_acquire)) == kWaiting) m_outState.wait(kWaiting);
  if (state == kFailed) throw KeptFailed{};
  return m_sink.Target(m_frameIndex >= 0 ? 0 : frame);
}

void BandRender::Hold(size_t k, const FrameTarget& out) {
  if (m_heldUses[k].load(std::memory_order_relaxed) == 0) return;
  const int32_t ow = m_w / m_factor, oh = m_h / m_factor;
  std::vector<uint32_t>& held = m_held[k];
  held.resize(static_cast<size_t>(ow) * static_cast<size_t>(oh));
  for (int32_t y = 0; y < oh; ++y)
    std::copy_n(out.pixels + static_cast<int64_t>(y) * out.stride, ow,
                held.data() + static_cast<size_t>(y) * ow);
}

void BandRender::Release(Kept& k) {
  if (k.uses.fetch_sub(1, std::memory_order_acq_rel) == 1) std::vector<uint32_t>().swap(k.pixels);
}

namespace {

// Puts a layer's pixels over a frame (rows `stride` apart) inside the layer's rectangle;
// outside it the layer is transparent and changes nothing that shows.
void ComposeView(uint32_t* frame, int32_t stride, const LayerPixels& v) {
  const size_t width = static_cast<size_t>(v.rect.Width());
  for (int32_t y = v.rect.y0; y < v.rect.y1; ++y)
    ComposeOverBlocks(frame + static_cast<int64_t>(y) * stride + v.rect.x0, v.Row(y), width);
}

}  // namespace

// The prefix layers first .. end - 1 (drawn) put over the base, and let go.
void BandRender::ComposeIntoBase(size_t first, size_t end) {
  std::vector<const Kept*> layers;
  for (size_t i = first; i < end; ++i)
    layers.push_back(&WaitFor(m_kept[static_cast<size_t>(m_plans[m_distinct.front()].kept[i])]));
  // Bands of rows on every worker: nothing else runs meanwhile.
  ForRowBands(0, m_h, 32, m_workers, [&](int32_t y0, int32_t y1, int32_t) {
    for (const Kept* k : layers) {
      LayerPixels v = k->View();
      const PixelRect rows = v.rect.Intersected({v.rect.x0, y0, v.rect.x1, y1});
      if (rows.Empty()) continue;
      v.pixels = v.Row(rows.y0);
      v.rect = rows;
      ComposeView(m_base.pixels.data(), m_w, v);
    }
  });
  for (size_t i = first; i < end; ++i)
    Release(m_kept[static_cast<size_t>(m_plans[m_distinct.front()].kept[i])]);
}

void BandRender::ReduceBase() {
  const int32_t ow = m_w / m_factor, oh = m_h / m_factor;
  m_baseOut.resize(static_cast<size_t>(ow) * static_cast<size_t>(oh));
  DownsampleBlocks(m_base.pixels.data(), m_w, m_baseOut.data(), ow, ow, oh, m_factor);
}

void BandRender::ComposeBase() {
  Settle(m_base.state, [&] {
    m_stop.Check();
    m_base.pixels.assign(m_n, m_background);
    ComposeIntoBase(0, m_prefix);
    ReduceBase();
  });
}

void BandRender::BeginSink(int32_t frames) {
  Settle(m_outState, [&] { m_sink.Begin(frames, m_w / m_factor, m_h / m_factor); });
}

// The one frame's layers a batch at a time: each batch drawn side by side (with the
// sink's beginning in the first), then composed over the base and let go.
void BandRender::DrawBatches(std::vector<Worker>& workers, int32_t frames) {
  Settle(m_base.state, [&] {
    m_base.pixels.assign(m_n, m_background);
    for (size_t first = 0; first < m_prefix; first += m_batch) {
      const size_t end = std::min(m_prefix, first + m_batch);
      const size_t lead = first == 0 ? 1 : 0;
      core::ParallelFor(lead + end - first, m_workers, [&](size_t item, int32_t worker) {
        if (item < lead) {
          BeginSink(frames);
          return;
        }
        const size_t i = first + item - lead;
        DrawKept(m_kept[static_cast<size_t>(m_plans[m_distinct.front()].kept[i])],
                 workers[static_cast<size_t>(worker)]);
      });
      m_stop.Check();
      ComposeIntoBase(first, end);
    }
    ReduceBase();
  });
}

// A frame: its layers above the base, bottom first, each put over the composition inside
// its own rectangle. The composition covers only the part of the frame those rectangles
// reach (`region`, on whole reduction blocks; its rows region.Width() apart), which
// starts as the base there; the output outside it is the base reduced once.
void BandRender::RenderFrame(size_t k, Worker& w) {
  const FramePlan& plan = m_plans[k];
  const uint32_t* base = m_prefix > 0 ? WaitFor(m_base).pixels.data() : nullptr;
  const PixelRect frame = FrameRectOf(m_w, m_h);
  PixelRect region;
  // Columns x0 .. x1 - 1 of row y as the base holds them, into `to`.
  auto fromBase = [&](int32_t y, int32_t x0, int32_t x1, uint32_t* to) {
    if (x1 <= x0) return;
    if (base != nullptr)
      std::copy_n(base + static_cast<int64_t>(y) * m_w + x0, x1 - x0, to);
    else
      std::fill_n(to, x1 - x0, m_background);
  };
  // The composition grown to hold r: laid out anew, what it held kept, the rest the base.
  auto extend = [&](const PixelRect& r) {
    const PixelRect grown = region.United(r.AlignedOut(m_factor).Intersected(frame));
    if (grown == region) return;
    const size_t width = static_cast<size_t>(grown.Width()), old = static_cast<size_t>(region.Width());
    w.spare.resize(width * static_cast<size_t>(grown.Height()));
    for (int32_t y = grown.y0; y < grown.y1; ++y) {
      uint32_t* row = w.spare.data() + static_cast<size_t>(y - grown.y0) * width;
      if (y < region.y0 || y >= region.y1) {
        fromBase(y, grown.x0, grown.x1, row);
        continue;
      }
      fromBase(y, grown.x0, region.x0, row);
      std::copy_n(w.compose.data() + static_cast<size_t>(y - region.y0) * old, old,
                  row + (region.x0 - grown.x0));
      fromBase(y, region.x1, grown.x1, row + (region.x1 - grown.x0));
    }
    std::swap(w.compose, w.spare);
    region = grown;
  };
  auto compose = [&](const LayerPixels& v) {
    const size_t width = static_cast<size_t>(v.rect.Width());
    for (int32_t y = v.rect.y0; y < v.rect.y1; ++y)
      ComposeOverBlocks(
          w.compose.data() + static_cast<size_t>(y - region.y0) * region.Width() + (v.rect.x0 - region.x0),
          v.Row(y), width);
  };
  // The kept layers' rectangles are known at once, and so is a drawn layer's once it is
  // drawn: a frame that draws one layer draws it first (its pixels stay in the worker's
  // buffers until its next draw) and lays the composition out once for all of them.
  PixelRect known;
  size_t drawn = 0, drawnLayer = 0;
  for (size_t i = m_prefix; i < m_enabled.size(); ++i) {
    if (plan.kept[i] >= 0) {
      m_stop.Check();
      known = known.United(WaitFor(m_kept[static_cast<size_t>(plan.kept[i])]).rect);
    } else {
      ++drawn;
      drawnLayer = i;
    }
  }
  // With fewer frames than workers, the workers no frame takes spread the rows of the
  // layers a frame draws itself.
  const size_t frames = m_distinct.size();
  w.effects.threads = frames < static_cast<size_t>(m_workers)
                          ? std::max<int32_t>(1, m_workers / static_cast<int32_t>(frames))
                          : 1;
  LayerPixels drawnFirst;
  if (drawn == 1) {
    drawnFirst = Draw(drawnLayer, plan.frame, w);
    known = known.United(drawnFirst.rect);
  }
  extend(known);
  for (size_t i = m_prefix; i < m_enabled.size(); ++i) {
    Kept* kept = plan.kept[i] >= 0 ? &m_kept[static_cast<size_t>(plan.kept[i])] : nullptr;
    const LayerPixels v = kept != nullptr ? kept->View() : drawn == 1 ? drawnFirst : Draw(i, plan.frame, w);
    if (!v.Empty()) {
      extend(v.rect);
      compose(v);
    }
    if (kept != nullptr) Release(*kept);
  }

  // The output: the reduced base, and the reduced composition where there is one. A block
  // of the background alone reduces to the background.
  const FrameTarget target = OutputOf(plan.frame);
  uint32_t* const out = target.pixels;
  const int32_t ow = m_w / m_factor, oh = m_h / m_factor, stride = target.stride;
  auto baseRow = [&](int32_t oy, int32_t x0, int32_t x1) {
    if (x1 <= x0) return;
    uint32_t* row = out + static_cast<int64_t>(oy) * stride;
    if (m_prefix > 0)
      std::copy_n(m_baseOut.data() + static_cast<size_t>(oy) * ow + x0, x1 - x0, row + x0);
    else
      std::fill_n(row + x0, x1 - x0, m_background);
  };
  const PixelRect o{region.x0 / m_factor, region.y0 / m_factor, region.x1 / m_factor, region.y1 / m_factor};
  for (int32_t oy = 0; oy < oh; ++oy) {
    if (o.Empty() || oy < o.y0 || oy >= o.y1) {
      baseRow(oy, 0, ow);
    } else {
      baseRow(oy, 0, o.x0);
      baseRow(oy, o.x1, ow);
    }
  }
  if (!o.Empty())
    DownsampleBlocks(w.compose.data(), region.Width(), out + static_cast<int64_t>(o.y0) * stride + o.x0,
                     stride, o.Width(), o.Height(), m_factor);
  Hold(k, target);
}

void BandRender::CopyFrame(size_t k) {
  const size_t source = static_cast<size_t>(m_plans[k].sameAs);
  std::atomic<int>& state = m_frameState[source];
  // The frame copied comes earlier, so it is being drawn or done.
  int s;
  while ((s = state.load(std::memory_order_acquire)) == kWaiting) state.wait(kWaiting);
  if (s == kFailed) throw KeptFailed{};
  const FrameTarget to = OutputOf(m_plans[k].frame);
  const int32_t ow = m_w / m_factor, oh = m_h / m_factor;
  const uint32_t* from = m_held[source].data();
  for (int32_t y = 0; y < oh; ++y)
    std::copy_n(from + static_cast<size_t>(y) * ow, ow, to.pixels + static_cast<int64_t>(y) * to.stride);
  if (m_heldUses[source].fetch_sub(1, std::memory_order_acq_rel) == 1)
    std::vector<uint32_t>().swap(m_held[source]);
}

bool BandRender::Run() {
  m_factor = 1 << std::clamp(m_p.OverSampling, 0, 2);
  m_w = m_p.WorkFrameWidth;
  m_h = m_p.WorkFrameHeight;
  const int32_t count = m_p.FrameCount;
  if (m_w <= 0 || m_h <= 0 || count <= 0 || m_frameIndex >= count) return false;
  if (BufferBytes(m_w, m_h) > kMaxBufferBytes) throw std::bad_alloc();
  m_n = static_cast<size_t>(m_w) * static_cast<size_t>(m_h);
  if (m_w / m_factor <= 0 || m_h / m_factor <= 0) return false;

  try {
    m_stop.Check();
    DrawPrimitives(m_doc, m_workers, m_settings.kernels == KernelChoice::kFast,
                   m_frameIndex >= 0 ? m_frameIndex : 0, m_frameIndex >= 0 ? m_frameIndex + 1 : count);
    Plan();
    // Every frame samples the same source rasters: their bounds are found once.
    m_bounds.resize(m_enabled.size());
    core::ParallelFor(m_enabled.size(), m_workers, [&](size_t i, int32_t) {
      const core::LayerBitmap& b = m_enabled[i]->SourceBitmap;
      m_bounds[i] = FindAlphaBounds(b.pixels.data(), b.width, b.height);
    });
    std::vector<Worker> workers(static_cast<size_t>(m_workers));
    // First the sink's beginning and the kept layer frames (each spreading its rows over
    // the workers the others leave free), then the base, then the frames in order, drawn
    // or copied, so that the sink gets them about in order and can write them out as
    // they come.
    const int32_t frames = static_cast<int32_t>(std::min<size_t>(m_plans.size(), INT32_MAX));
    if (m_batch > 0) {
      DrawBatches(workers, frames);
    } else {
      core::ParallelFor(1 + m_kept.size(), m_workers, [&](size_t item, int32_t worker) {
        if (item > 0)
          DrawKept(m_kept[item - 1], workers[static_cast<size_t>(worker)]);
        else
          BeginSink(frames);
      });
      if (m_prefix > 0) ComposeBase();
    }
    std::atomic<int32_t> done{0};
    // After the frames, one item more per worker: a worker out of frames helps the sink
    // with what it put aside.
    core::ParallelFor(m_plans.size() + static_cast<size_t>(m_workers), m_workers,
                      [&](size_t k, int32_t worker) {
                        if (k >= m_plans.size()) {
                          m_sink.Help();
                          return;
                        }
                        Worker& w = workers[static_cast<size_t>(worker)];
                        try {
                          if (m_plans[k].sameAs < 0) {
                            RenderFrame(k, w);
                          } else {
                            m_stop.Check();
                            CopyFrame(k);
                          }
                        } catch (...) {
                          m_frameState[k].store(kFailed, std::memory_order_release);
                          m_frameState[k].notify_all();
                          m_sink.Abandon();
                          throw;
                        }
                        m_frameState[k].store(kReady, std::memory_order_release);
                        m_frameState[k].notify_all();
                        m_sink.Finished(m_frameIndex >= 0 ? 0 : m_plans[k].frame);
                        const int32_t d = done.fetch_add(1, std::memory_order_relaxed) + 1;
                        if (m_settings.progress) m_settings.progress(d, frames);
                      });
  } catch (const PassStop::Stopped&) {
    return false;
  } catch (const KeptFailed&) {
    // A frame that waited for a layer frame (or the sink) which failed: stopped, or out
    // of memory.
    if (m_stop.HasStopped()) return false;
    throw std::bad_alloc();
  }
  return true;
}

}  // namespace

bool RenderInBands(core::Document& doc, bool opaqueBackground, int32_t frameIndex,
                   const RenderSettings& settings, int32_t workers, uint64_t reuseBytes, FrameSink& sink) {
  return BandRender(doc, opaqueBackground, frameIndex, settings, workers, reuseBytes, sink).Run();
}

core::LayerBitmap RenderInBands(core::Document& doc, bool opaqueBackground, int32_t frameIndex,
                                const RenderSettings& settings, int32_t workers, uint64_t reuseBytes) {
  StripSink sink(doc.prefs.AlignHorizontal == 1);
  if (!RenderInBands(doc, opaqueBackground, frameIndex, settings, workers, reuseBytes, sink)) return {};
  return std::move(sink.strip);
}

}  // namespace render
