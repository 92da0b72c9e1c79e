#include "render/effects/render_all_frames.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "core/document.h"
#include "core/parallel_for.h"
#include "render/effects/compose_layers_parallel.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/frame_signature.h"
#include "render/effects/layer_frame.h"
#include "render/effects/pass_stop.h"
#include "render/primitives/render_primitive.h"

namespace render {

namespace {

// The top-left pixel of frame `frame` in the layer's strip, or null when the frame's
// rectangle does not lie inside the strip (a strip from another geometry is not written).
uint32_t* FrameRect(const core::Prefs& prefs, core::LayerBitmap& strip, int32_t frame) {
  if (strip.Empty() || frame < 0 || frame >= prefs.FrameCount) return nullptr;
  const int32_t w = prefs.WorkFrameWidth;
  const int32_t h = prefs.WorkFrameHeight;
  const FrameOrigin o = FrameOriginOf(prefs, frame);
  if (w <= 0 || h <= 0 || o.x < 0 || o.y < 0 || static_cast<int64_t>(o.x) + w > strip.width ||
      static_cast<int64_t>(o.y) + h > strip.height) {
    return nullptr;
  }
  return strip.pixels.data() + static_cast<int64_t>(o.y) * strip.width + o.x;
}

// One unit of work: a frame of a layer, and the frames that are drawn exactly like it.
struct FrameTask {
  core::Layer* layer = nullptr;
  int32_t frame = 0;
  std::vector<int32_t> copies;
  bool clear = false;               // clear the frame's rectangle first (the strip was not cleared)
  std::vector<uint32_t> signature;  // with frame reuse only
  bool finished = false;            // already in the strip, left by a stopped pass
};

// Whether the frames' rectangles cover the whole strip, so that clearing each frame
// just before it is drawn (while it is in the cache) clears the whole strip.
bool FramesTileStrip(const core::Prefs& prefs, core::LayerBitmap& strip) {
  if (prefs.FrameCount <= 0) return false;
  const int64_t frameArea = static_cast<int64_t>(prefs.WorkFrameWidth) * prefs.WorkFrameHeight;
  if (frameArea * prefs.FrameCount != static_cast<int64_t>(strip.pixels.size())) return false;
  for (int32_t f = 0; f < prefs.FrameCount; ++f)
    if (FrameRect(prefs, strip, f) == nullptr) return false;
  return true;
}

void ClearFrame(const core::Prefs& prefs, core::LayerBitmap& strip, int32_t frame) {
  uint32_t* rect = FrameRect(prefs, strip, frame);
  if (rect == nullptr) return;
  for (int32_t y = 0; y < prefs.WorkFrameHeight; ++y)
    std::fill_n(rect + static_cast<int64_t>(y) * strip.width, prefs.WorkFrameWidth, 0u);
}

void AddLayerTasks(const core::Prefs& prefs, core::Layer& layer, int32_t frameIndex, bool reuse, bool clear,
                   std::vector<FrameTask>& tasks) {
  if (frameIndex >= 0) {
    tasks.push_back({&layer, frameIndex, {}, clear, {}, false});
    return;
  }
  if (!reuse) {
    for (int32_t f = 0; f < prefs.FrameCount; ++f) tasks.push_back({&layer, f, {}, clear, {}, false});
    return;
  }
  std::map<std::vector<uint32_t>, size_t> seen;
  for (int32_t f = 0; f < prefs.FrameCount; ++f) {
    auto [it, fresh] = seen.try_emplace(FrameSignature(layer, f, prefs.FrameCount), tasks.size());
    if (fresh) {
      tasks.push_back({&layer, f, {}, clear, {}, false});
      tasks.back().signature = it->first;
    } else {
      tasks[it->second].copies.push_back(f);
    }
  }
}

// A frame of the same layer drawn exactly like an earlier one: copied from it once that
// one is drawn. When either rectangle lies outside the strip the frame is drawn itself.
struct FrameCopy {
  core::Layer* layer = nullptr;
  int32_t from = 0;
  int32_t to = 0;
  bool clear = false;
  size_t source = 0;      // the work item that draws frame `from`
  bool finished = false;  // already in the strip, left by a stopped pass
};

// How far a drawing item is.
enum : int { kDrawing = 0, kDrawn = 1, kFailed = 2 };

// The frames a stopped pass left, looked up by layer and place.
class LeftFrames {
 public:
  LeftFrames(FinishedFrames&& left) : m_left(std::move(left)) {
    for (const FinishedFrames::Frame& f : m_left.frames) m_byPlace[{f.layer, f.pixels}] = &f;
  }
  // Whether frame `frame` of the layer, drawn with `signature`, is in its strip already.
  bool Has(const core::Prefs& prefs, core::Layer& layer, int32_t frame,
           const std::vector<uint32_t>& signature) const {
    const uint32_t* pixels = FrameRect(prefs, layer.StripBitmap, frame);
    const auto it = m_byPlace.find({&layer, pixels});
    if (pixels == nullptr || it == m_byPlace.end()) return false;
    const FinishedFrames::Frame& f = *it->second;
    return f.stride == layer.StripBitmap.width && f.width == prefs.WorkFrameWidth &&
           f.height == prefs.WorkFrameHeight && f.signature == signature;
  }

 private:
  FinishedFrames m_left;
  std::map<std::pair<const core::Layer*, const uint32_t*>, const FinishedFrames::Frame*> m_byPlace;
};

void CopyFrame(const core::Prefs& prefs, const FrameCopy& c, core::LayerBitmap* scratch, KernelChoice kernels,
               EffectScratch* effects, const AlphaBounds* bounds) {
  core::LayerBitmap& strip = c.layer->StripBitmap;
  uint32_t* to = FrameRect(prefs, strip, c.to);
  if (to == nullptr) return;
  const uint32_t* from = FrameRect(prefs, strip, c.from);
  if (from == nullptr) {
    if (c.clear) ClearFrame(prefs, strip, c.to);
    RenderLayerStripFrame(prefs, *c.layer, c.to, scratch, kernels, effects, bounds);
    return;
  }
  const int64_t stride = strip.width;
  for (int32_t y = 0; y < prefs.WorkFrameHeight; ++y)
    std::copy_n(from + y * stride, prefs.WorkFrameWidth, to + y * stride);
}

// What a stopped pass leaves to the next one: the frames its items finished.
void RecordFinished(const core::Prefs& prefs, const std::vector<FrameTask>& tasks,
                    const std::vector<std::atomic<int>>& state, const std::vector<FrameCopy>& copies,
                    const std::vector<std::atomic<char>>& copied, FinishedFrames& finished) {
  auto add = [&](core::Layer* layer, int32_t frame, const std::vector<uint32_t>& signature) {
    const uint32_t* pixels = FrameRect(prefs, layer->StripBitmap, frame);
    if (pixels == nullptr || signature.empty()) return;
    finished.frames.push_back(
        {layer, pixels, layer->StripBitmap.width, prefs.WorkFrameWidth, prefs.WorkFrameHeight, signature});
  };
  for (size_t i = 0; i < state.size(); ++i)
    if (state[i].load(std::memory_order_acquire) == kDrawn)
      add(tasks[i].layer, tasks[i].frame, tasks[i].signature);
  for (size_t k = 0; k < copied.size(); ++k)
    if (copied[k].load(std::memory_order_acquire) != 0)
      add(copies[k].layer, copies[k].to, tasks[copies[k].source].signature);
}

}  // namespace

void FinishedFrames::Forget(const core::Layer* layer) {
  frames.erase(
      std::remove_if(frames.begin(), frames.end(), [layer](const Frame& f) { return f.layer == layer; }),
      frames.end());
}

void RenderLayerStripFrame(const core::Prefs& prefs, core::Layer& layer, int32_t frame,
                           core::LayerBitmap* scratch, KernelChoice kernels, EffectScratch* effects,
                           const AlphaBounds* sourceBounds) {
  uint32_t* dest = FrameRect(prefs, layer.StripBitmap, frame);
  if (dest == nullptr) return;
  RenderLayerFrame(layer, dest, prefs.WorkFrameWidth, prefs.WorkFrameHeight, layer.StripBitmap.width, frame,
                   prefs.FrameCount, false, false, scratch, kernels, effects, nullptr, sourceBounds);
}

void RenderLayerStrip(const core::Prefs& prefs, core::Layer& layer, int32_t frameIndex,
                      KernelChoice kernels) {
  if (layer.Enable == 0 || layer.StripBitmap.Empty()) return;
  layer.StripBitmap.Fill(0);
  if (frameIndex >= 0) {
    RenderLayerStripFrame(prefs, layer, frameIndex, nullptr, kernels);
    return;
  }
  for (int32_t f = 0; f < prefs.FrameCount; ++f) RenderLayerStripFrame(prefs, layer, f, nullptr, kernels);
}

PassEnd RenderAllFrames(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t frameIndex,
                        const RenderSettings& settings) {
  RenderScratch scratch;
  return RenderAllFrames(doc, out, opaqueBackground, frameIndex, settings, scratch);
}

namespace {

// Counts the frames a pass has rendered and tells settings.progress.
class FrameCounter {
 public:
  FrameCounter(const std::function<void(int32_t, int32_t)>& progress, size_t total)
      : m_progress(progress), m_total(static_cast<int32_t>(std::min<size_t>(total, INT32_MAX))) {}
  void Add(int32_t frames) {
    if (!m_progress || frames <= 0) return;
    m_progress(m_done.fetch_add(frames, std::memory_order_relaxed) + frames, m_total);
  }

 private:
  const std::function<void(int32_t, int32_t)>& m_progress;
  const int32_t m_total;
  std::atomic<int32_t> m_done{0};
};

}  // namespace

namespace {

// Whether the layer may keep its drawn primitive: marked so, and its rasters have the
// sizes that drawing it would give them (so drawing would only redraw the same pixels).
// What drawing the primitive would have left in Enable.
void RefreshEnableOnly(const core::Document& doc, core::Layer& layer) {
  doc.ComputeEnable(layer);
  if (layer.SourceBitmap.Empty()) layer.Enable = 0;
}

}  // namespace

bool KeepsPrimitive(const core::Document& doc, const core::Layer& layer) {
  if (layer.Dirty != kDirtyFramesOnly || layer.SourceBitmap.Empty()) return false;
  const RasterSize size = PrimitiveRasterSize(layer, doc);
  return size.width == layer.SourceWidth && size.height == layer.SourceHeight &&
         layer.SourceBitmap.width == size.width && layer.SourceBitmap.height == size.height &&
         layer.StripBitmap.width == std::max(doc.prefs.WorkStripWidth, 0) &&
         layer.StripBitmap.height == std::max(doc.prefs.WorkStripHeight, 0);
}

PassEnd RenderAllFrames(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t frameIndex,
                        const RenderSettings& settings, RenderScratch& workerScratch) {
  FinishedFrames none;
  return RenderAllFrames(doc, out, opaqueBackground, frameIndex, settings, workerScratch, none);
}

PassEnd RenderAllFrames(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t frameIndex,
                        const RenderSettings& settings, RenderScratch& workerScratch,
                        FinishedFrames& finished) {
  const LeftFrames left(std::move(finished));
  finished.Clear();
  if (out.OutputStrip.Empty()) return PassEnd::kFinished;
  const int32_t threads = ResolveThreadCount(settings);
  const bool literal = settings.kernels == KernelChoice::kLiteral;
  PassStop stopped(settings.stop);
  const std::function<bool()> stop =
      settings.stop ? std::function<bool()>([&stopped] { return stopped(); }) : std::function<bool()>();

  std::vector<core::Layer*> pass;
  for (const auto& layer : doc.layers)
    if (layer->Dirty != 0) pass.push_back(layer.get());

  if (literal && threads == 1) {
    // The reference pass: layer after layer, frame after frame, each Image or Text pass
    // rasterised into the layer's own source raster.
    const int32_t perLayer = frameIndex >= 0 ? 1 : std::max(doc.prefs.FrameCount, 0);
    FrameCounter counter(settings.progress, static_cast<size_t>(perLayer) * pass.size());
    size_t taken = 0;
    bool primitiveDrawn = false;  // of the layer taken last
    try {
      for (core::Layer* layer : pass) {
        stopped.Check();
        const bool keep = KeepsPrimitive(doc, *layer);
        layer->Dirty = 0;
        ++taken;
        primitiveDrawn = false;
        if (keep)
          RefreshEnableOnly(doc, *layer);
        else
          RenderPrimitive(*layer, 0, 0);
        primitiveDrawn = true;
        if (layer->Enable == 0 || layer->StripBitmap.Empty()) {
          counter.Add(perLayer);
          continue;
        }
        layer->StripBitmap.Fill(0);
        const int32_t first = frameIndex >= 0 ? frameIndex : 0;
        const int32_t end = frameIndex >= 0 ? frameIndex + 1 : doc.prefs.FrameCount;
        for (int32_t f = first; f < end; ++f) {
          stopped.Check();
          RenderLayerStripFrame(doc.prefs, *layer, f, nullptr, settings.kernels);
          counter.Add(1);
        }
      }
    } catch (const PassStop::Stopped&) {
      for (size_t i = 0; i < taken; ++i) pass[i]->Dirty = kDirtyFramesOnly;
      if (taken > 0 && !primitiveDrawn) pass[taken - 1]->Dirty = 1;
      return PassEnd::kStopped;
    } catch (...) {
      pass[taken - 1]->Dirty = 1;  // the layers before it are finished
      throw;
    }
    if (stopped()) return PassEnd::kStopped;
    ComposeLayers(doc, out, opaqueBackground);
    return PassEnd::kFinished;
  }

  // Rasterise every dirty layer first, several at a time (this refreshes Enable and may
  // reallocate the strip), then render the frames of all of them as one pool of tasks.
  std::vector<FrameTask> tasks;
  std::vector<FrameCopy> copies;
  std::vector<std::atomic<int>> state;    // of each task
  std::vector<std::atomic<char>> copied;  // of each copy
  std::vector<core::Layer*> kept;
  std::map<const core::Layer*, AlphaBounds> sourceBounds;
  auto boundsOf = [&sourceBounds](const core::Layer* layer) -> const AlphaBounds* {
    const auto it = sourceBounds.find(layer);
    return it == sourceBounds.end() ? nullptr : &it->second;
  };
  bool primitivesDrawn = false;
  try {
    std::vector<core::Layer*> draw;
    for (core::Layer* layer : pass) {
      (KeepsPrimitive(doc, *layer) ? kept : draw).push_back(layer);
      layer->Dirty = 0;
    }
    for (core::Layer* layer : kept) RefreshEnableOnly(doc, *layer);
    RenderPrimitives(draw, threads, stop);
    stopped.Check();
    primitivesDrawn = true;
    // The frames of a layer all sample its source raster: its bounds are found once.
    std::vector<core::Layer*> drawn;
    for (core::Layer* layer : pass)
      if (layer->Enable != 0 && !layer->SourceBitmap.Empty()) drawn.push_back(layer);
    std::vector<AlphaBounds> found(drawn.size());
    if (!literal)
      core::ParallelFor(drawn.size(), threads, [&](size_t i, int32_t) {
        const core::LayerBitmap& b = drawn[i]->SourceBitmap;
        found[i] = FindAlphaBounds(b.pixels.data(), b.width, b.height);
      });
    for (size_t i = 0; i < drawn.size() && !literal; ++i) sourceBounds[drawn[i]] = found[i];
    for (core::Layer* layer : pass) {
      if (layer->Enable == 0 || layer->StripBitmap.Empty()) continue;
      const bool tiled = frameIndex < 0 && FramesTileStrip(doc.prefs, layer->StripBitmap);
      if (!tiled)
        FillParallel(layer->StripBitmap.pixels.data(), layer->StripBitmap.pixels.size(), 0u, threads);
      AddLayerTasks(doc.prefs, *layer, frameIndex, !literal, tiled, tasks);
    }
    // One pool of work items: first the frames that others copy, then the other distinct
    // frames, then the copies, which so fill the tail of the drawing. A copy whose
    // source frame is still being drawn waits for it.
    std::stable_partition(tasks.begin(), tasks.end(), [](const FrameTask& t) { return !t.copies.empty(); });
    const size_t workers = static_cast<size_t>(std::max(1, threads));
    if (workerScratch.rasters.size() < workers) workerScratch.rasters.resize(workers);
    if (workerScratch.effects.size() < workers) workerScratch.effects.resize(workers);
    std::vector<core::LayerBitmap>& scratch = workerScratch.rasters;
    std::vector<EffectScratch>& effects = workerScratch.effects;
    for (size_t i = 0; i < tasks.size(); ++i)
      for (int32_t f : tasks[i].copies)
        copies.push_back({tasks[i].layer, tasks[i].frame, f, tasks[i].clear, i, false});
    // Frames a stopped pass finished stay where this pass would draw them again: only in
    // strips cleared frame by frame (a cleared strip has lost them) of layers whose
    // primitive is kept (not edited since).
    auto mayKeepFrames = [&kept](const core::Layer* layer) {
      return std::find(kept.begin(), kept.end(), layer) != kept.end();
    };
    for (FrameTask& t : tasks)
      t.finished = t.clear && mayKeepFrames(t.layer) && left.Has(doc.prefs, *t.layer, t.frame, t.signature);
    for (FrameCopy& c : copies)
      c.finished =
          c.clear && mayKeepFrames(c.layer) && left.Has(doc.prefs, *c.layer, c.to, tasks[c.source].signature);
    copied = std::vector<std::atomic<char>>(copies.size());
    state = std::vector<std::atomic<int>>(tasks.size());
    FrameCounter counter(settings.progress, tasks.size() + copies.size());
    core::ParallelFor(tasks.size() + copies.size(), threads, [&](size_t item, int32_t worker) {
      const size_t w = static_cast<size_t>(worker);
      if (item < tasks.size()) {
        const FrameTask& t = tasks[item];
        if (t.finished) {
          state[item].store(kDrawn, std::memory_order_release);
          counter.Add(1);
          return;
        }
        try {
          stopped.Check();
          if (t.clear) ClearFrame(doc.prefs, t.layer->StripBitmap, t.frame);
          RenderLayerStripFrame(doc.prefs, *t.layer, t.frame, &scratch[w], settings.kernels, &effects[w],
                                boundsOf(t.layer));
        } catch (...) {
          state[item].store(kFailed, std::memory_order_release);
          throw;
        }
        state[item].store(kDrawn, std::memory_order_release);
        counter.Add(1);
        return;
      }
      const size_t k = item - tasks.size();
      const FrameCopy& c = copies[k];
      if (!c.finished) {
        stopped.Check();
        // Every drawing item was handed out before this one, so its source is being drawn
        // or done.
        int source;
        while ((source = state[c.source].load(std::memory_order_acquire)) == kDrawing)
          std::this_thread::yield();
        if (source == kFailed) return;  // the pass ends with that item's exception
        CopyFrame(doc.prefs, c, &scratch[w], settings.kernels, &effects[w], boundsOf(c.layer));
      }
      copied[k].store(1, std::memory_order_release);
      counter.Add(1);
    });
  } catch (const PassStop::Stopped&) {
    // Strips half drawn: their frames are rendered again by the next pass, and their
    // primitives too unless every one was drawn. The frames that are done are left to it.
    for (core::Layer* layer : pass) layer->Dirty = primitivesDrawn ? kDirtyFramesOnly : 1;
    for (core::Layer* layer : kept) layer->Dirty = kDirtyFramesOnly;
    if (!literal) RecordFinished(doc.prefs, tasks, state, copies, copied, finished);
    return PassEnd::kStopped;
  } catch (...) {
    // A pass that fails leaves its layers to be rendered again by the next one.
    for (core::Layer* layer : pass) layer->Dirty = 1;
    throw;
  }
  if (stopped()) return PassEnd::kStopped;
  return ComposeLayersParallel(doc, out, opaqueBackground, threads, stop) ? PassEnd::kFinished
                                                                          : PassEnd::kStopped;
}

PassEnd RenderAllFrames(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t frameIndex) {
  return RenderAllFrames(doc, out, opaqueBackground, frameIndex, DefaultRenderSettings());
}

}  // namespace render
