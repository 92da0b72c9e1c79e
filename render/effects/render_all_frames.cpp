#include "render/effects/render_all_frames.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/document.h"
#include "render/effects/compose_layers_parallel.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/frame_signature.h"
#include "render/effects/layer_frame.h"
#include "render/effects/parallel_for.h"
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
};

void AddLayerTasks(const core::Prefs& prefs, core::Layer& layer, int32_t frameIndex, bool reuse,
                   std::vector<FrameTask>& tasks) {
  if (frameIndex >= 0) {
    tasks.push_back({&layer, frameIndex, {}});
    return;
  }
  if (!reuse) {
    for (int32_t f = 0; f < prefs.FrameCount; ++f) tasks.push_back({&layer, f, {}});
    return;
  }
  std::map<std::vector<uint32_t>, size_t> seen;
  for (int32_t f = 0; f < prefs.FrameCount; ++f) {
    auto [it, fresh] = seen.try_emplace(FrameSignature(layer, f, prefs.FrameCount), tasks.size());
    if (fresh) {
      tasks.push_back({&layer, f, {}});
    } else {
      tasks[it->second].copies.push_back(f);
    }
  }
}

void RunTask(const core::Prefs& prefs, const FrameTask& task, core::LayerBitmap* scratch, KernelChoice kernels) {
  core::Layer& layer = *task.layer;
  RenderLayerStripFrame(prefs, layer, task.frame, scratch, kernels);
  const uint32_t* from = FrameRect(prefs, layer.StripBitmap, task.frame);
  const int32_t w = prefs.WorkFrameWidth, h = prefs.WorkFrameHeight;
  const int64_t stride = layer.StripBitmap.width;
  for (int32_t f : task.copies) {
    uint32_t* to = FrameRect(prefs, layer.StripBitmap, f);
    if (to == nullptr) continue;
    if (from == nullptr) {
      RenderLayerStripFrame(prefs, layer, f, scratch, kernels);
      continue;
    }
    for (int32_t y = 0; y < h; ++y) std::copy_n(from + y * stride, w, to + y * stride);
  }
}

}  // namespace

void RenderLayerStripFrame(const core::Prefs& prefs, core::Layer& layer, int32_t frame,
                           core::LayerBitmap* scratch, KernelChoice kernels) {
  uint32_t* dest = FrameRect(prefs, layer.StripBitmap, frame);
  if (dest == nullptr) return;
  RenderLayerFrame(layer, dest, prefs.WorkFrameWidth, prefs.WorkFrameHeight, layer.StripBitmap.width, frame,
                   prefs.FrameCount, false, false, scratch, kernels);
}

void RenderLayerStrip(const core::Prefs& prefs, core::Layer& layer, int32_t frameIndex, KernelChoice kernels) {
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
  if (out.OutputStrip.Empty()) return;
  const int32_t threads = ResolveThreadCount(settings);
  const bool literal = settings.kernels == KernelChoice::kLiteral;

  if (literal && threads == 1) {
    // The reference pass: layer after layer, frame after frame, each Image or Text pass
    // rasterised into the layer's own source raster.
    for (const auto& layer : doc.layers) {
      if (layer->Dirty == 0) continue;
      layer->Dirty = 0;
      try {
        RenderPrimitive(*layer, 0, 0);
        RenderLayerStrip(doc.prefs, *layer, frameIndex, settings.kernels);
      } catch (...) {
        layer->Dirty = 1;
        throw;
      }
    }
    ComposeLayers(doc, out, opaqueBackground);
    return;
  }

  // Rasterise every dirty layer first (this refreshes Enable and may reallocate the
  // strip), then render the frames of all of them as one pool of tasks.
  std::vector<core::Layer*> pass;
  std::vector<FrameTask> tasks;
  try {
    for (const auto& layer : doc.layers) {
      if (layer->Dirty == 0) continue;
      layer->Dirty = 0;
      pass.push_back(layer.get());
      RenderPrimitive(*layer, 0, 0);
      if (layer->Enable == 0 || layer->StripBitmap.Empty()) continue;
      FillParallel(layer->StripBitmap.pixels.data(), layer->StripBitmap.pixels.size(), 0u, threads);
      AddLayerTasks(doc.prefs, *layer, frameIndex, !literal, tasks);
    }
    std::vector<core::LayerBitmap> scratch(static_cast<size_t>(std::max(1, threads)));
    ParallelFor(tasks.size(), threads, [&](size_t item, int32_t worker) {
      RunTask(doc.prefs, tasks[item], &scratch[static_cast<size_t>(worker)], settings.kernels);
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
