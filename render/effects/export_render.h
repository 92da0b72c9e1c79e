#pragma once
// The render that exports and the document writer's preview pictures ask for: a copy of
// the design rendered beside the editor, in render mode, and reduced to output size.
#include <cstdint>

#include "core/layer_bitmap.h"
#include "render/effects/export_progress.h"
#include "render/effects/frame_sink.h"

namespace core {
class Document;
}

namespace render {

// How the frames are rendered; the pixels are the same either way.
enum class ExportMethod {
  // In bands of frames (see band_export.h): the output plus a working set per worker.
  kBands = 0,
  // The reference: every layer's whole oversampled strip rendered by a renderer of the
  // copy's own, composed, then reduced, as the editor's view renders. It holds every
  // strip at once, so it needs far more memory.
  kStrips = 1,
};

// What export and the document writer ask for.
struct ExportRenderRequest {
  bool opaqueBackground = false;  // compose on the background colour (BMP 24, JPEG, GIF)
  int32_t frame = -1;             // -1: every frame; otherwise only that frame
  int32_t style = -1;             // -1: the current style; otherwise make that style current
  ExportMethod method = ExportMethod::kBands;

  // Every frame of the current style.
  static ExportRenderRequest AllFrames(bool opaqueBackground, ExportMethod method) {
    ExportRenderRequest r;
    r.opaqueBackground = opaqueBackground;
    r.method = method;
    return r;
  }
};

// Renders the design as export does and returns it at output size (the oversampling
// reduced by block averages over non-transparent pixels): a copy of the document is taken
// under its lock (the only time the lock is held), then the copy is rendered in view
// mode Render (RenderFrames frames) with the style asked for, under the copy's lock, on
// the calling thread and the render workers (the default render settings' thread count
// and kernels): all frames (a strip of StripWidth x StripHeight) or the one frame asked
// for (OutputSizeX x OutputSizeY). The document, its renderer, view mode, style, dirty
// marks and buffers are not touched. Messages go to the document's prompt. `progress`
// (may be null) is told the frames rendered and its cancel stops the render between work
// items. An empty raster is returned when the design is refused as too large for memory
// (message shown), the frame is out of range, memory runs out or the render was
// cancelled.
core::LayerBitmap RenderForExport(const core::Document& doc, const ExportRenderRequest& request,
                                  ExportProgress* progress = nullptr);

// The same on a copy the caller made (core::CloneDocument, on the editing thread), which
// may then be rendered on any thread. The copy is changed: left in view mode Render with
// the style asked for current and its own rasters released.
core::LayerBitmap RenderCopyForExport(core::Document& copy, const ExportRenderRequest& request,
                                      ExportProgress* progress = nullptr);

// The same with the frames handed to `sink` (numbered from 0) as they are finished; the
// reference method renders every strip first and then hands the frames over in order.
// True once the sink has had every frame; false when the design is refused (message
// shown), the frame is out of range, memory runs out, the render was cancelled or the
// sink failed (what it throws ends the render).
bool RenderCopyIntoSink(core::Document& copy, const ExportRenderRequest& request, FrameSink& sink,
                        ExportProgress* progress = nullptr);

}  // namespace render
