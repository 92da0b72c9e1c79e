#include "render/effects/export_render.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>

#include "core/document.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "render/effects/band_export.h"
#include "render/effects/downsample.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/renderer.h"

namespace render {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Every layer's strip rendered by a renderer of the copy's own, composed and reduced.
core::LayerBitmap RenderStrips(core::Document& copy, const ExportRenderRequest& request,
                               const RenderSettings& settings) {
  Renderer renderer(copy);
  renderer.SetupBuffers();
  const core::Prefs& p = copy.prefs;
  const core::LayerBitmap& strip = renderer.OutputStrip();
  if (strip.Empty() || request.frame >= p.FrameCount) return {};
  if (renderer.RenderAllFrames(request.opaqueBackground, request.frame, settings) != PassEnd::kFinished)
    return {};
  const int32_t f = 1 << std::clamp(p.OverSampling, 0, 2);
  const int32_t threads = ResolveThreadCount(settings);
  if (request.frame < 0)
    return DownsampleRect(strip, 0, 0, strip.width, strip.height, f, threads, settings.stop);
  const FrameOrigin o = FrameOriginOf(p, request.frame);
  return DownsampleRect(strip, o.x, o.y, p.WorkFrameWidth, p.WorkFrameHeight, f, threads, settings.stop);
}

core::LayerBitmap RenderBands(core::Document& copy, const ExportRenderRequest& request,
                              const RenderSettings& settings) {
  ComputeRenderSizes(copy);
  const core::Prefs& p = copy.prefs;
  const bool oneFrame = request.frame >= 0;
  const BudgetCheck check = CheckExportBudget(p, copy.LayerCount(), oneFrame);
  if (check != BudgetCheck::kOk) {
    copy.GetPrompt().Message(ExportBudgetMessage(check, p, copy.LayerCount(), oneFrame));
    return {};
  }
  const ExportWorkers workers =
      PlanExportWorkers(p, copy.LayerCount(), oneFrame, ResolveThreadCount(settings));
  return RenderInBands(copy, request.opaqueBackground, request.frame, settings, workers.workers,
                       workers.reuseBytes);
}

}  // namespace

core::LayerBitmap RenderCopyForExport(core::Document& copy, const ExportRenderRequest& request,
                                      ExportProgress* progress) {
  Lock lock(core::RenderLock(copy));
  core::LayerBitmap result;
  try {
    if (request.style >= 0 && request.style < copy.prefs.styles.Styles &&
        request.style != copy.prefs.styles.Current()) {
      copy.prefs.styles.CurrentStyle = request.style;
      copy.ComputeAllEnable();
    }
    copy.viewMode = core::kViewRender;
    copy.MarkAllDirty();
    ComputeRenderSizes(copy);
    RenderSettings settings = DefaultRenderSettings();
    const int32_t frames = request.frame < 0 ? copy.prefs.FrameCount : 1;
    if (progress != nullptr) {
      settings.stop = [progress] { return progress->Cancelled(); };
      // Frames of layers (strips) or frames (bands), counted as frames of the output.
      settings.progress = [progress, frames](int32_t done, int32_t total) {
        progress->Report(static_cast<int32_t>(total > 0 ? int64_t{done} * frames / total : frames), frames);
      };
      progress->Report(0, frames);
    }
    result = request.method == ExportMethod::kStrips ? RenderStrips(copy, request, settings)
                                                     : RenderBands(copy, request, settings);
    if (progress != nullptr && !result.Empty()) progress->Report(frames, frames);
  } catch (...) {
    // Out of memory (or any other failure of the render): nothing to write.
    result = core::LayerBitmap();
  }
  if (progress != nullptr && progress->Cancelled()) result = core::LayerBitmap();
  for (auto& layer : copy.layers) {
    layer->SourceBitmap.Release();
    layer->StripBitmap.Release();
  }
  return result;
}

core::LayerBitmap RenderForExport(const core::Document& doc, const ExportRenderRequest& request,
                                  ExportProgress* progress) {
  std::unique_ptr<core::Document> copy;
  try {
    Lock lock(core::RenderLock(doc));
    copy = core::CloneDocument(doc);
  } catch (const std::bad_alloc&) {
    return core::LayerBitmap();
  }
  copy->prompt = doc.prompt;
  return RenderCopyForExport(*copy, request, progress);
}

}  // namespace render
