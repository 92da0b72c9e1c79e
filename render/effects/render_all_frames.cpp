#include "render/effects/render_all_frames.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "core/document.h"
#include "core/notifier.h"
#include "core/parallel_for.h"
#include "render/effects/compose_layers_parallel.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/frame_signature.h"
#include "render/effects/layer_frame.h"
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
  bool clear = false;  // clear the frame's rectangle first (the strip was not cleared)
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
    tasks.push_back({&layer, frameIndex, {}, clear});
    return;
  }
  if (!reuse) {
    for (int32_t f = 0; f < prefs.FrameCount; ++f) tasks.push_back({&layer, f, {}, clear});
    return;
  }
  std::map<std::vector<uint32_t>, size_t> seen;
  for (int32_t f = 0; f < prefs.FrameCount; ++f) {
    auto [it, fresh] = seen.try_emplace(FrameSignature(layer, f, prefs.FrameCount), tasks.size());
    if (fresh) {
      tasks.push_back({&layer, f, {}, clear});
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
  size_t source = 0;  // the work item that draws frame `from`
};

void CopyFrame(const core::Prefs& prefs, const FrameCopy& c, core::LayerBitmap* scratch, KernelChoice kernels,
               EffectScratch* effects) {
  core::LayerBitmap& strip = c.layer->StripBitmap;
  uint32_t* to = FrameRect(prefs, strip, c.to);
  if (to == nullptr) return;
  const uint32_t* from = FrameRect(prefs, strip, c.from);
  if (from == nullptr) {
    if (c.clear) ClearFrame(prefs, strip, c.to);
    RenderLayerStripFrame(prefs, *c.layer, c.to, scratch, kernels, effects);
    return;
  }
  const int64_t stride = strip.width;
  for (int32_t y = 0; y < prefs.WorkFrameHeight; ++y)
    std::copy_n(from + y * stride, prefs.WorkFrameWidth, to + y * stride);
}

}  // namespace

void RenderLayerStripFrame(const core::Prefs& prefs, core::Layer& layer, int32_t frame,
                           core::LayerBitmap* scratch, KernelChoice kernels, EffectScratch* effects) {
  uint32_t* dest = FrameRect(prefs, layer.StripBitmap, frame);
  if (dest == nullptr) return;
  RenderLayerFrame(layer, dest, prefs.WorkFrameWidth, prefs.WorkFrameHeight, layer.StripBitmap.width, frame,
                   prefs.FrameCount, false, false, scratch, kernels, effects);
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

void RenderAllFrames(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t frameIndex,
                     const RenderSettings& settings) {
  RenderScratch scratch;
  RenderAllFrames(doc, out, opaqueBackground, frameIndex, settings, scratch);
}

void RenderAllFrames(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t frameIndex,
                     const RenderSettings& settings, RenderScratch& workerScratch) {
  if (out.OutputStrip.Empty()) return;
  const int32_t threads = ResolveThreadCount(settings);
  const bool literal = settings.kernels == KernelChoice::kLiteral;

  core::Notifier* const notifier = doc.notifier;
  if (literal && threads == 1) {
    // The reference pass: layer after layer, frame after frame, each Image or Text pass
    // rasterised into the layer's own source raster.
    const int64_t framesPerLayer = frameIndex >= 0 ? 1 : doc.prefs.FrameCount;
    int64_t total = 0, done = 0;
    for (const auto& layer : doc.layers) total += layer->Dirty != 0 ? framesPerLayer : 0;
    for (const auto& layer : doc.layers) {
      if (layer->Dirty == 0) continue;
      layer->Dirty = 0;
      try {
        RenderPrimitive(*layer, 0, 0);
        RenderLayerStrip(doc.prefs, *layer, frameIndex, settings.kernels);
        done += framesPerLayer;
        if (notifier) notifier->FramesRendered(done, total);
      } catch (...) {
        layer->Dirty = 1;
        throw;
      }
    }
    ComposeLayers(doc, out, opaqueBackground);
    return;
  }

  // Rasterise every dirty layer first, several at a time (this refreshes Enable and may
  // reallocate the strip), then render the frames of all of them as one pool of tasks.
  std::vector<core::Layer*> pass;
  std::vector<FrameTask> tasks;
  try {
    for (const auto& layer : doc.layers) {
      if (layer->Dirty == 0) continue;
      layer->Dirty = 0;
      pass.push_back(layer.get());
    }
    RenderPrimitives(pass, threads);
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
    std::vector<FrameCopy> copies;
    for (size_t i = 0; i < tasks.size(); ++i)
      for (int32_t f : tasks[i].copies)
        copies.push_back({tasks[i].layer, tasks[i].frame, f, tasks[i].clear, i});
    enum : int { kDrawing = 0, kDrawn = 1, kFailed = 2 };
    std::vector<std::atomic<int>> state(tasks.size());
    const int64_t items = static_cast<int64_t>(tasks.size() + copies.size());
    std::atomic<int64_t> itemsDone{0};
    auto drawItem = [&](size_t item, int32_t worker) {
      const size_t w = static_cast<size_t>(worker);
      if (item < tasks.size()) {
        const FrameTask& t = tasks[item];
        try {
          if (t.clear) ClearFrame(doc.prefs, t.layer->StripBitmap, t.frame);
          RenderLayerStripFrame(doc.prefs, *t.layer, t.frame, &scratch[w], settings.kernels, &effects[w]);
        } catch (...) {
          state[item].store(kFailed, std::memory_order_release);
          throw;
        }
        state[item].store(kDrawn, std::memory_order_release);
        return;
      }
      // Every drawing item was handed out before this one, so its source is being drawn
      // or done.
      const FrameCopy& c = copies[item - tasks.size()];
      int source;
      while ((source = state[c.source].load(std::memory_order_acquire)) == kDrawing)
        std::this_thread::yield();
      if (source == kFailed) return;  // the pass fails with that item's exception
      CopyFrame(doc.prefs, c, &scratch[w], settings.kernels, &effects[w]);
    };
    core::ParallelFor(tasks.size() + copies.size(), threads, [&](size_t item, int32_t worker) {
      drawItem(item, worker);
      if (notifier) notifier->FramesRendered(++itemsDone, items);
    });
  } catch (...) {
    // A pass that fails leaves its layers to be rendered again by the next one.
    for (core::Layer* layer : pass) layer->Dirty = 1;
    throw;
  }
  ComposeLayersParallel(doc, out, opaqueBackground, threads);
}

void RenderAllFrames(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t frameIndex) {
  RenderAllFrames(doc, out, opaqueBackground, frameIndex, DefaultRenderSettings());
}

}  // namespace render
