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
#include "render/effects/frame_sink.h"
#include "render/effects/renderer.h"

namespace render {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Every layer's strip rendered by a renderer of the copy's own, composed and reduced, then
// handed to the sink frame by frame.
bool RenderStrips(core::Document& copy, const ExportRenderRequest& request, const RenderSettings& settings,
                  FrameSink& sink) {
  Renderer renderer(copy);
  renderer.SetupBuffers();
  const core::Prefs& p = copy.prefs;
  const core::LayerBitmap& strip = renderer.OutputStrip();
  if (strip.Empty() || request.frame >= p.FrameCount) return false;
  if (renderer.RenderAllFrames(request.opaqueBackground, request.frame, settings) != PassEnd::kFinished)
    return false;
  const int32_t f = 1 << std::clamp(p.OverSampling, 0, 2);
  const int32_t threads = ResolveThreadCount(settings);
  const int32_t first = request.frame < 0 ? 0 : request.frame;
  const int32_t frames = request.frame < 0 ? p.FrameCount : 1;
  const int32_t w = p.WorkFrameWidth / f, h = p.WorkFrameHeight / f;
  if (w <= 0 || h <= 0) return false;
  sink.Begin(frames, w, h);
  for (int32_t i = 0; i < frames; ++i) {
    const FrameOrigin o = FrameOriginOf(p, first + i);
    const core::LayerBitmap frame =
        DownsampleRect(strip, o.x, o.y, p.WorkFrameWidth, p.WorkFrameHeight, f, threads, settings.stop);
    if (frame.Empty()) return false;
    const FrameTarget target = sink.Target(i);
    for (int32_t y = 0; y < h; ++y)
      std::copy_n(frame.Row(y), w, target.pixels + static_cast<int64_t>(y) * target.stride);
    sink.Finished(i);
  }
  return true;
}

bool RenderBands(core::Document& copy, const ExportRenderRequest& request, const RenderSettings& settings,
                 FrameSink& sink) {
  ComputeRenderSizes(copy);
  const core::Prefs& p = copy.prefs;
  const bool oneFrame = request.frame >= 0;
  const BudgetCheck check = CheckExportBudget(p, copy.LayerCount(), oneFrame);
  if (check != BudgetCheck::kOk) {
    copy.GetPrompt().Message(ExportBudgetMessage(check, p, copy.LayerCount(), oneFrame));
    return false;
  }
  const ExportWorkers workers =
      PlanExportWorkers(p, copy.LayerCount(), oneFrame, ResolveThreadCount(settings));
  return RenderInBands(copy, request.opaqueBackground, request.frame, settings, workers.workers,
                       workers.reuseBytes, sink);
}

}  // namespace

bool RenderCopyIntoSink(core::Document& copy, const ExportRenderRequest& request, FrameSink& sink,
                        ExportProgress* progress) {
  Lock lock(core::RenderLock(copy));
  bool done = false;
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
      settings.progress = [progress, frames](int32_t doneFrames, int32_t total) {
        progress->Report(static_cast<int32_t>(total > 0 ? int64_t{doneFrames} * frames / total : frames),
                         frames);
      };
      progress->Report(0, frames);
    }
    done = request.method == ExportMethod::kStrips ? RenderStrips(copy, request, settings, sink)
                                                   : RenderBands(copy, request, settings, sink);
    if (progress != nullptr && done) progress->Report(frames, frames);
  } catch (...) {
    // Out of memory, a failure of the sink or of the render: nothing to write.
    done = false;
  }
  if (progress != nullptr && progress->Cancelled()) done = false;
  for (auto& layer : copy.layers) {
    layer->SourceBitmap.Release();
    layer->StripBitmap.Release();
  }
  return done;
}

core::LayerBitmap RenderCopyForExport(core::Document& copy, const ExportRenderRequest& request,
                                      ExportProgress* progress) {
  StripSink sink(request.frame < 0 && copy.prefs.AlignHorizontal == 1);
  if (!RenderCopyIntoSink(copy, request, sink, progress)) return {};
  return std::move(sink.strip);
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
