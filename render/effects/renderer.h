#pragma once
// The document's renderer: it owns the output strip, sets up every render buffer for the
// current geometry, switches the view mode, runs render passes, owns the background render
// thread and publishes the frames the window paints.
//
// Threading contract.
// - The editing thread (the editor's user-interface thread; the only thread that changes
//   the document) calls SetupBuffers, SetViewMode, RerenderAll, RenderAllFrames,
//   StartThread and StopThread. Every edit raises the document's edit generation before
//   it takes the document lock, and calls RequestRender once its change is made (also
//   when it found nothing to change: a pass that finds the generation raised without a
//   request waits for that request, at most the thread's retry limit).
// - The render thread runs background passes while it holds the document lock. A
//   background pass keeps a projection of the design (projection.h) instead of a strip
//   per layer: an edit of the selected layer draws only that layer's frames. A pass
//   notes the edit generation when it starts and stops at its next stop point (one
//   primitive, a few rows of a layer frame's stages, one layer a frame takes, one frame
//   composed, one band of the reduction) once the generation differs: it publishes
//   nothing, and the edit's RequestRender starts the next pass, which goes on from what
//   the stopped one finished wherever the edit did not touch it. So an edit waits a few
//   milliseconds, never for a whole pass. A pass whose
//   buffers no longer match the document's geometry (an edit changed the output size,
//   the frame counts, the alignment, the oversampling or the view mode without telling
//   the renderer) sets them up again itself first.
// - What a pass writes, under the document lock: the layers' Dirty, Enable, SourceBitmap,
//   StripBitmap (a background pass lets it go, a foreground pass fills it), SourceWidth
//   and SourceHeight, and Prefs' derived sizes
//   (FrameCount, the strip and working sizes) when it follows the geometry. The editing
//   thread reads those only under the lock; everything else of the document the pass
//   only reads, so the editing thread may read it unlocked.
// - The window paints only Published() (scaled by zoom/8), from any thread and without
//   the document lock: an immutable copy made at the end of each finished background
//   pass. The live buffers (OutputStrip(), Buffers(), the layers' strips and sources) are
//   read and written only under the document lock by the thread that runs the pass;
//   nothing paints them.
// - The document's prompt and notifier are called from the render thread too ("Err", a
//   design refused as too large, RendererBusy): the editor links ones that relay to its
//   thread (core/queued_messages.h).
// - Observer calls come from the thread that did the work: the render thread for
//   background passes and for the buffer set-up they do, while it holds the document
//   lock. They must not block; the editor relays them to its own thread (see
//   queued_render_observer.h).
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/layer_bitmap.h"
#include "render/effects/compose_layers.h"
#include "render/effects/projection.h"
#include "render/effects/published_frame.h"
#include "render/effects/render_all_frames.h"
#include "render/effects/render_scratch.h"
#include "render/effects/render_settings.h"
#include "render/effects/render_thread.h"

namespace core {
class Document;
}

namespace render {

// The oversampled render buffers after a buffer set-up: strip and frame sizes, direction
// and frame count (the output files' layout is exports::StripLayout).
struct BufferLayout {
  int32_t stripWidth = 0;  // oversampled
  int32_t stripHeight = 0;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  bool horizontal = false;  // WorkStripWidth differs from WorkFrameWidth
  int32_t frames = 0;       // frames along the strip
};

// Told about the renderer's results, on the thread that did the work (see above).
class RenderObserver {
 public:
  virtual ~RenderObserver() = default;
  // The buffers were set up (explicitly, or by a background pass that found the
  // geometry changed).
  virtual void LayoutChanged(const BufferLayout& layout) { (void)layout; }
  // A pass ran to its end.
  virtual void PassFinished() {}
  // A background pass published this frame (now also what Published() returns).
  virtual void FramePublished(const std::shared_ptr<const PublishedFrame>& frame) { (void)frame; }
};

class Renderer {
 public:
  explicit Renderer(core::Document& doc);
  ~Renderer();  // stops the render thread first
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  core::Document& document() { return m_doc; }
  // Set before StartThread.
  void SetObserver(RenderObserver* observer) { m_observer = observer; }

  // Buffer set-up, under the document lock: recomputes the geometry; for every layer
  // makes sure it has a SourceBitmap of its SourceWidth x SourceHeight and no StripBitmap
  // (a foreground pass makes the strips it needs; a source that already has its size is
  // kept; a layer whose source changes is marked dirty, and every layer is when the
  // geometry changed: kDirtyFramesOnly where only its frames move, see
  // render_all_frames.h); then the output strip; finally reports the layout. Memory a
  // buffer already holds is reused for a smaller size (a finished background pass gives
  // large surpluses back). A design whose buffers would exceed the memory limits is
  // refused with a message (all buffers released, so no pass renders) and false is
  // returned.
  bool SetupBuffers();

  // View mode 0 Preview, 1 Render, 2 Test. Nothing happens when the mode does not
  // change; otherwise, as an edit: the generation is raised, all layers are marked dirty
  // and the buffers set up again under the lock, then a render is requested.
  void SetViewMode(int32_t mode);

  // The "re-render everything" command, as an edit: under the lock the geometry is
  // recomputed and the buffers set up (see SetupBuffers); with primitivesToo every layer
  // is marked dirty (its primitive and frames rendered again), otherwise the dirty marks
  // are left as they are; then the render thread is woken. The layer panel's preview is
  // the caller's to redraw.
  void RerenderAll(bool primitivesToo);

  // One strip pass on the calling thread, under the document lock (see RenderAllFrames):
  // every layer's strip is made first ("Err" for one that cannot be allocated; a design
  // whose strips exceed the memory limits is refused with a message and nothing is
  // rendered), followed by PassFinished when it finished. Not stopped by edits: only
  // settings.stop stops it. Publishes nothing. Exceptions from the pass propagate to the
  // caller.
  PassEnd RenderAllFrames(bool opaqueBackground, int32_t frameIndex);
  PassEnd RenderAllFrames(bool opaqueBackground, int32_t frameIndex, const RenderSettings& settings);

  // Strip layout of the current geometry (under the document lock).
  BufferLayout Layout() const;

  // The render thread: Start once the buffers exist, RequestRender after every edit,
  // Stop before the document goes away (the generation is raised, so a running pass
  // stops at its next work item).
  void StartThread();
  void StopThread();
  // Wakes the render thread; the edit generation at this call is the one the next pass
  // renders (see the contract above).
  void RequestRender();
  RenderThread& Thread() { return m_thread; }

  // The frame of the last finished background pass; null before the first. Any thread.
  std::shared_ptr<const PublishedFrame> Published() const;

  // For a view: a design whose strip is too large to hold is then not refused with a
  // message; background passes render the frames the view shows (SetShownFrames), one
  // after another as an export does, and publish those (see shown_frames.h). Off by
  // default. Set before StartThread.
  void SetFrameByFrameFallback(bool on) { m_fallback = on; }
  // The frames the view shows now (any thread). A pass that renders frame by frame
  // renders these; the caller requests a render when they change.
  void SetShownFrames(int32_t first, int32_t count);
  // The frame a view shows large (any thread): a pass over a strip of many frames renders
  // it first and tells the observer (see peek_frame.h; with the fallback set only).
  void SetCurrentFrame(int32_t frame) { m_current.store(frame, std::memory_order_release); }
  // Whether the current design is rendered frame by frame (any thread).
  bool FrameByFrame() const { return m_frameByFrame.load(std::memory_order_acquire); }
  // How many bytes of drawn primitives the background passes keep (Projection::
  // kKeptPrimitiveBytes by default). Set before StartThread.
  void SetKeptPrimitiveBytes(size_t bytes) { m_projection.SetKeptPrimitiveBytes(bytes); }

  // The live buffers: only under the document lock, on the thread that runs passes (or
  // with the render thread stopped). Never painted.
  const core::LayerBitmap& OutputStrip() const { return m_buffers.OutputStrip; }
  OutputBuffers& Buffers() { return m_buffers; }

 private:
  // The sizes the buffers were last set up for.
  struct Geometry {
    int32_t viewMode = 0;
    int32_t frameCount = 0;
    int32_t workFrameWidth = 0;
    int32_t workFrameHeight = 0;
    int32_t workStripWidth = 0;
    int32_t workStripHeight = 0;
    int32_t alignHorizontal = 0;
    int32_t overSampling = 0;
    bool operator==(const Geometry&) const = default;
  };
  Geometry CurrentGeometry() const;
  // Every layer's strip for a foreground pass (a layer whose strip is new is marked
  // dirty); false, with a message, when they do not fit in memory.
  bool SetupLayerStrips();
  // Gives back memory that buffers hold beyond their size, one buffer at a time until
  // `stop` answers true, and the buffers of the workers an edit of the selected layer
  // does not use.
  void TrimBuffers(const std::function<bool()>& stop);
  RenderThread::Outcome BackgroundPass();
  void Publish(std::shared_ptr<const PublishedFrame> frame);
  void ReleaseAll();

  core::Document& m_doc;
  RenderObserver* m_observer = nullptr;
  OutputBuffers m_buffers;  // OutputStrip only: the published frame is the display copy
  // The render workers' buffers, kept from pass to pass, and what the background passes
  // keep of the design instead of the layers' strips (both used under RenderLock only).
  RenderScratch m_scratch;
  Projection m_projection;
  std::optional<Geometry> m_geometry;  // under RenderLock
  // The edit generation at the last RequestRender, and the generation a background pass
  // last waited at and since when (under RenderLock): it waits for that edit's request
  // until the retry limit has passed, however often it is woken meanwhile.
  std::atomic<uint64_t> m_requested{0};
  uint64_t m_retried = UINT64_MAX;
  std::chrono::steady_clock::time_point m_retriedSince;
  bool m_fallback = false;
  std::atomic<bool> m_frameByFrame{false};
  std::atomic<int64_t> m_shown{1};  // first << 32 | count
  std::atomic<int32_t> m_current{0};
  mutable std::mutex m_publishedMutex;
  std::shared_ptr<const PublishedFrame> m_published;
  RenderThread m_thread;
};

}  // namespace render
