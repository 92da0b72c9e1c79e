#pragma once
// The document's renderer: it owns the output strip and its display copy, sets up every
// render buffer for the current geometry, switches the view mode, runs render passes and
// owns the background render thread.
//
// Threading: every member that touches the document or the buffers takes
// the document lock itself (the lock is re-entrant, so callers that already hold it may
// call them). OutputStrip()/DisplayStrip() may be read by the user-interface thread
// while a pass writes them (the repaint at the end of the pass shows the finished strip).
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/layer_bitmap.h"
#include "render/effects/compose_layers.h"
#include "render/effects/render_scratch.h"
#include "render/effects/render_thread.h"

namespace core {
class Document;
}

namespace render {

// What the preview panel needs to know about the strip after a buffer set-up.
struct StripLayout {
  int32_t stripWidth = 0;  // oversampled
  int32_t stripHeight = 0;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  bool horizontal = false;  // WorkStripWidth differs from WorkFrameWidth
  int32_t frames = 0;       // frames along the strip
};

// Told about the renderer's results; the editor repaints from these. Called on the
// thread that ran the work (the render thread for background passes).
class RenderObserver {
 public:
  virtual ~RenderObserver() = default;
  virtual void LayoutChanged(const StripLayout& layout) { (void)layout; }
  virtual void PassFinished() {}
};

class Renderer {
 public:
  explicit Renderer(core::Document& doc);
  ~Renderer();  // stops the render thread first
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  core::Document& document() { return m_doc; }
  void SetObserver(RenderObserver* observer) { m_observer = observer; }

  // Buffer set-up: recomputes the geometry; for every layer releases its rasters and
  // creates a SourceBitmap of its SourceWidth x SourceHeight and a StripBitmap; then the
  // output and display strips; finally reports the layout. A design whose buffers would
  // exceed the memory limits is refused with a message (all buffers left empty, so no
  // pass renders) and false is returned. A layer strip that cannot be allocated gives
  // the message "Err" and leaves that layer without buffers.
  bool SetupBuffers();

  // View mode 0 Preview, 1 Render, 2 Test. Nothing happens when the mode does not
  // change; otherwise all layers are marked dirty and the buffers are set up again.
  void SetViewMode(int32_t mode);

  // One render pass (see RenderAllFrames) followed by PassFinished. Exceptions from the
  // pass propagate to the caller.
  void RenderAllFrames(bool opaqueBackground, int32_t frameIndex);

  // Strip layout of the current geometry.
  StripLayout Layout() const;

  // The render thread: Start once the buffers exist, RequestRender after every edit,
  // Stop before the document goes away (a running pass completes first).
  void StartThread();
  void StopThread();
  void RequestRender();
  RenderThread& Thread() { return m_thread; }

  const core::LayerBitmap& OutputStrip() const { return m_buffers.OutputStrip; }
  const core::LayerBitmap& DisplayStrip() const { return m_buffers.DisplayStrip; }
  OutputBuffers& Buffers() { return m_buffers; }

 private:
  void ReleaseAll();

  core::Document& m_doc;
  RenderObserver* m_observer = nullptr;
  OutputBuffers m_buffers;
  // The render workers' buffers, kept from pass to pass (used under RenderLock only).
  RenderScratch m_scratch;
  RenderThread m_thread;
};

// What export and the document writer ask for.
struct ExportRenderRequest {
  bool opaqueBackground = false;  // compose on the background colour (BMP 24, JPEG, GIF)
  int32_t frame = -1;             // -1: every frame; otherwise only that frame
  int32_t style = -1;             // -1: the current style; otherwise make that style current
};

// Renders the design as export does and returns it at output size (the oversampling
// reduced by block averages over non-transparent pixels): under the document lock, the
// view mode is switched to Render (RenderFrames frames) and, when asked, the style is
// made current; then all frames (a strip of StripWidth x StripHeight) or the one frame
// asked for (OutputSizeX x OutputSizeY) is rendered. Mode and style are restored and all
// layers marked dirty afterwards (the render thread, if running, is woken to redraw the
// editor's strip). An empty raster is returned when the design is refused (message
// shown), the frame is out of range or memory runs out.
core::LayerBitmap RenderForExport(Renderer& renderer, const ExportRenderRequest& request);

// The same for a document without an editor (command line, tests): a temporary renderer
// is set up for the call.
core::LayerBitmap RenderForExport(core::Document& doc, const ExportRenderRequest& request);

}  // namespace render
