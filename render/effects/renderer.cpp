#include "render/effects/renderer.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>

#include "core/document.h"
#include "core/notifier.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "platform/memory_hints.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/peek_frame.h"
#include "render/effects/shown_frames.h"
#include "render/primitives/render_primitive.h"

namespace render {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

Renderer::Renderer(core::Document& doc)
    : m_doc(doc),
      m_requested(doc.EditGeneration()),
      m_thread(
          core::RenderLock(doc), [this] { return BackgroundPass(); },
          [this](bool busy) {
            if (m_doc.notifier != nullptr) m_doc.notifier->RendererBusy(busy);
          }) {}

Renderer::~Renderer() {
  m_thread.Stop();
}

void Renderer::ReleaseAll() {
  m_projection.Clear();
  for (auto& layer : m_doc.layers) {
    layer->SourceBitmap.Release();
    layer->StripBitmap.Release();
  }
  m_buffers.OutputStrip.Release();
  m_buffers.DisplayStrip.Release();
}

Renderer::Geometry Renderer::CurrentGeometry() const {
  const core::Prefs& p = m_doc.prefs;
  return {m_doc.viewMode,   p.FrameCount,      p.WorkFrameWidth,  p.WorkFrameHeight,
          p.WorkStripWidth, p.WorkStripHeight, p.AlignHorizontal, p.OverSampling};
}

namespace {

// Makes `b` a w x h raster. Memory it already holds is reused when it is large enough:
// nothing is allocated and the pixels are not cleared (a pass clears what it draws), so
// a switch to a smaller geometry (Render to Preview) costs no time; TrimBuffer gives the
// surplus back later. A zero or negative side leaves it empty. False when memory cannot
// be had (the raster is then empty). `moved` is set when pixels of the raster may not be
// what they were: new memory, or a larger size (the added pixels are cleared).
bool Reshape(core::LayerBitmap& b, int32_t w, int32_t h, bool* moved = nullptr) {
  if (b.width == w && b.height == h && !b.Empty()) return true;
  if (moved != nullptr) *moved = true;
  if (w <= 0 || h <= 0) {
    b.Release();
    return true;
  }
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (n > b.pixels.capacity()) return b.Allocate(w, h);
  if (moved != nullptr) *moved = n > b.pixels.size();
  b.pixels.resize(n);
  b.width = w;
  b.height = h;
  return true;
}

// Memory a buffer may hold beyond its size before TrimBuffer gives it back, in pixels.
constexpr size_t kTrimSlack = size_t{4} << 20;

bool WorthTrimming(const core::LayerBitmap& b) {
  const size_t surplus = b.pixels.capacity() - b.pixels.size();
  return surplus > std::max(kTrimSlack, b.pixels.size());
}

// Moves the pixels into memory of their own size, so that the surplus is given back.
void TrimBuffer(core::LayerBitmap& b) {
  core::LayerBitmap smaller;
  if (b.Empty() || !smaller.Allocate(b.width, b.height)) return;
  std::copy(b.pixels.begin(), b.pixels.end(), smaller.pixels.begin());
  b = std::move(smaller);
}

}  // namespace

bool Renderer::SetupBuffers() {
  Lock lock(core::RenderLock(m_doc));
  ComputeRenderSizes(m_doc);
  const Geometry geometry = CurrentGeometry();
  const core::Prefs& p = m_doc.prefs;
  if (m_geometry != geometry) {
    // Strips of another geometry hold frames at other places, even where their size
    // fits. A clean layer whose frame size stays keeps its drawn primitive.
    const bool sameFrames = m_geometry && m_geometry->workFrameWidth == geometry.workFrameWidth &&
                            m_geometry->workFrameHeight == geometry.workFrameHeight &&
                            m_geometry->overSampling == geometry.overSampling;
    for (auto& layer : m_doc.layers) {
      const bool primitiveCurrent = layer->Dirty == 0 || layer->Dirty == kDirtyFramesOnly;
      layer->Dirty = sameFrames && primitiveCurrent ? kDirtyFramesOnly : 1;
    }
  }
  m_geometry = geometry;
  const BudgetCheck check = CheckRenderBudget(p, m_doc.LayerCount(), false);
  // Too large for a strip pass (every layer's strip) but not for one frame: a view renders
  // frame by frame, which holds far less than the projection's strips of such a design.
  const bool frameByFrame = m_fallback && CheckRenderBudget(p, m_doc.LayerCount(), true) != BudgetCheck::kOk &&
                            CheckExportBudget(p, m_doc.LayerCount(), true) == BudgetCheck::kOk;
  m_frameByFrame.store(frameByFrame, std::memory_order_release);
  if (check != BudgetCheck::kOk || frameByFrame) {
    ReleaseAll();
    m_doc.MarkAllDirty();
    if (!frameByFrame) m_doc.GetPrompt().Message(BudgetMessage(check, p, m_doc.LayerCount(), false));
    if (m_observer != nullptr) m_observer->LayoutChanged(BufferLayout{});
    return false;
  }
  // The display copy is the published frame; no oversampled one is kept. Nor are layer
  // strips: the background passes keep a projection instead (a foreground pass makes
  // them when it needs them). The passes draw the primitives when they need them: a
  // raster of another size goes, and a layer that should have one and has none is dirty.
  m_buffers.DisplayStrip.Release();
  for (auto& layer : m_doc.layers) {
    layer->StripBitmap.Release();
    core::LayerBitmap& source = layer->SourceBitmap;
    if (!source.Empty()) {
      if (source.width == layer->SourceWidth && source.height == layer->SourceHeight) continue;
      source.Release();
      layer->Dirty = 1;
      continue;
    }
    const RasterSize size = PrimitiveRasterSize(*layer, m_doc);
    if (layer->SourceDeferred == 0 && size.width > 0 && size.height > 0) layer->Dirty = 1;
  }
  bool ok = true;
  if (!Reshape(m_buffers.OutputStrip, p.WorkStripWidth, p.WorkStripHeight)) {
    m_doc.GetPrompt().Message(QStringLiteral("Err"));
    ok = false;
  }
  if (m_observer != nullptr) m_observer->LayoutChanged(Layout());
  return ok;
}

bool Renderer::SetupLayerStrips() {
  const core::Prefs& p = m_doc.prefs;
  const BudgetCheck check = CheckRenderBudget(p, m_doc.LayerCount(), true);
  if (check != BudgetCheck::kOk) {
    m_doc.GetPrompt().Message(BudgetMessage(check, p, m_doc.LayerCount(), true));
    return false;
  }
  for (auto& layer : m_doc.layers) {
    if (layer->SourceBitmap.Empty()) continue;
    const bool stripFits = !layer->StripBitmap.Empty() && layer->StripBitmap.width == p.WorkStripWidth &&
                           layer->StripBitmap.height == p.WorkStripHeight;
    if (stripFits) continue;
    if (layer->Dirty == 0) layer->Dirty = kDirtyFramesOnly;  // a new strip for a primitive that stays
    if (!Reshape(layer->StripBitmap, p.WorkStripWidth, p.WorkStripHeight))
      m_doc.GetPrompt().Message(QStringLiteral("Err"));
  }
  return true;
}

void Renderer::TrimBuffers(const std::function<bool()>& stop) {
  for (auto& layer : m_doc.layers) {
    for (core::LayerBitmap* b : {&layer->SourceBitmap, &layer->StripBitmap}) {
      if (!WorthTrimming(*b)) continue;
      if (stop()) return;
      TrimBuffer(*b);
    }
  }
  if (WorthTrimming(m_buffers.OutputStrip) && !stop()) TrimBuffer(m_buffers.OutputStrip);
  // The workers' buffers that an edit of the selected layer uses stay (one per frame it
  // draws); the others, which only a pass that builds the projection again fills, go.
  const size_t keep = static_cast<size_t>(
      std::max(1, std::min(m_doc.prefs.FrameCount, ResolveThreadCount(DefaultRenderSettings()))));
  if (m_scratch.effects.size() > keep || m_scratch.rasters.size() > keep) {
    m_scratch.effects.resize(std::min(m_scratch.effects.size(), keep));
    m_scratch.rasters.resize(std::min(m_scratch.rasters.size(), keep));
    platform::ReturnFreeMemory();
  }
}

BufferLayout Renderer::Layout() const {
  const core::Prefs& p = m_doc.prefs;
  BufferLayout l;
  l.stripWidth = p.WorkStripWidth;
  l.stripHeight = p.WorkStripHeight;
  l.frameWidth = p.WorkFrameWidth;
  l.frameHeight = p.WorkFrameHeight;
  l.horizontal = p.WorkStripWidth != p.WorkFrameWidth;
  if (l.horizontal) {
    l.frames = p.WorkFrameWidth > 0 ? p.WorkStripWidth / p.WorkFrameWidth : 0;
  } else {
    l.frames = p.WorkFrameHeight > 0 ? p.WorkStripHeight / p.WorkFrameHeight : 0;
  }
  return l;
}

void Renderer::SetViewMode(int32_t mode) {
  // The editing thread is the only writer of the view mode, so it may read it unlocked.
  if (mode == m_doc.viewMode) return;
  m_doc.RaiseEditGeneration();
  {
    Lock lock(core::RenderLock(m_doc));
    m_doc.viewMode = mode;
    SetupBuffers();  // marks every layer dirty: the frame count changes
  }
  RequestRender();
}

void Renderer::RerenderAll(bool primitivesToo) {
  m_doc.RaiseEditGeneration();
  {
    Lock lock(core::RenderLock(m_doc));
    SetupBuffers();
    if (primitivesToo) m_doc.MarkAllDirty();
  }
  RequestRender();
}

PassEnd Renderer::RenderAllFrames(bool opaqueBackground, int32_t frameIndex) {
  return RenderAllFrames(opaqueBackground, frameIndex, DefaultRenderSettings());
}

PassEnd Renderer::RenderAllFrames(bool opaqueBackground, int32_t frameIndex, const RenderSettings& settings) {
  PassEnd end = PassEnd::kFinished;
  {
    Lock lock(core::RenderLock(m_doc));
    // The strip pass takes the dirty marks the projection was kept by.
    m_projection.Clear();
    // The primitives the background passes let go are drawn again.
    for (auto& layer : m_doc.layers)
      if (layer->SourceDeferred != 0 && layer->SourceBitmap.Empty()) layer->Dirty = 1;
    if (!m_buffers.OutputStrip.Empty() && !SetupLayerStrips()) return PassEnd::kFinished;
    end = render::RenderAllFrames(m_doc, m_buffers, opaqueBackground, frameIndex, settings, m_scratch);
  }
  if (end == PassEnd::kFinished && m_observer != nullptr) m_observer->PassFinished();
  return end;
}

RenderThread::Outcome Renderer::BackgroundPass() {
  const uint64_t generation = m_doc.EditGeneration();
  // Raised but not yet requested: an edit is on its way to the lock. Rendering now would
  // show the document without it under the edit's generation; its request wakes the
  // thread again. A wake-up that an earlier request left does not end the wait: only the
  // request, or the retry limit for a raise that no request follows.
  if (generation != m_requested.load(std::memory_order_acquire)) {
    const auto now = std::chrono::steady_clock::now();
    if (generation != m_retried) {
      m_retried = generation;
      m_retriedSince = now;
      return RenderThread::Outcome::kRetry;
    }
    if (now - m_retriedSince < m_thread.RetryLimit()) return RenderThread::Outcome::kRetry;
  }
  ComputeRenderSizes(m_doc);
  if (m_geometry != CurrentGeometry()) SetupBuffers();

  RenderSettings settings = DefaultRenderSettings();
  settings.stop = [this, generation] { return m_doc.EditGeneration() != generation; };
  if (FrameByFrame()) {
    const int64_t shown = m_shown.load(std::memory_order_acquire);
    std::shared_ptr<const PublishedFrame> frames =
        RenderShownFrames(m_doc, static_cast<int32_t>(shown >> 32), static_cast<int32_t>(shown & 0xFFFFFFFF),
                          generation, settings);
    if (frames == nullptr) return RenderThread::Outcome::kStopped;
    Publish(std::move(frames));
    return RenderThread::Outcome::kFinished;
  }
  // A long strip: the frame the view shows large first, so that an edit shows at once
  // (the next edit of a drag would stop the whole pass).
  int32_t peek = -1;
  if (m_fallback && m_doc.prefs.FrameCount > kPeekAboveFrames)
    peek = std::clamp(m_current.load(std::memory_order_acquire), 0, m_doc.prefs.FrameCount - 1);
  const auto publishPeek = [&] {
    std::shared_ptr<const PublishedFrame> frame =
        PeekFrameOf(m_doc, m_buffers.OutputStrip, peek, generation, settings.stop);
    if (frame != nullptr && m_observer != nullptr) m_observer->FramePublished(frame);
  };
  if (m_buffers.OutputStrip.Empty()) {
    for (auto& layer : m_doc.layers) layer->Dirty = 0;
  } else if (m_projection.Render(m_doc, m_buffers.OutputStrip, settings, m_scratch, peek, publishPeek) ==
             PassEnd::kStopped) {
    return RenderThread::Outcome::kStopped;
  }

  std::shared_ptr<const PublishedFrame> frame;
  if (m_buffers.OutputStrip.Empty()) {
    // Nothing to render (a refused or empty design): the window shows nothing.
    auto empty = std::make_shared<PublishedFrame>();
    empty->viewMode = m_doc.viewMode;
    empty->generation = generation;
    frame = std::move(empty);
  } else {
    frame = MakePublishedFrame(m_doc.prefs, m_doc.viewMode, m_buffers.OutputStrip, generation,
                               ResolveThreadCount(settings), settings.stop);
    if (frame == nullptr) {
      if (settings.stop()) return RenderThread::Outcome::kStopped;
      throw std::bad_alloc();  // the reduction found no memory: the pass fails
    }
  }
  Publish(std::move(frame));
  // Memory kept from a larger geometry goes back now that the frame is out.
  TrimBuffers(settings.stop);
  return RenderThread::Outcome::kFinished;
}

void Renderer::Publish(std::shared_ptr<const PublishedFrame> frame) {
  {
    std::lock_guard<std::mutex> lock(m_publishedMutex);
    m_published = frame;
  }
  if (m_observer != nullptr) {
    m_observer->PassFinished();
    m_observer->FramePublished(frame);
  }
}

void Renderer::SetShownFrames(int32_t first, int32_t count) {
  m_shown.store(int64_t{std::max(first, 0)} << 32 | std::clamp(count, 1, kMaxShownFrames),
                std::memory_order_release);
}

std::shared_ptr<const PublishedFrame> Renderer::Published() const {
  std::lock_guard<std::mutex> lock(m_publishedMutex);
  return m_published;
}

void Renderer::StartThread() {
  m_thread.Start();
}
void Renderer::StopThread() {
  // A pass that runs stops at its next work item instead of finishing.
  m_doc.RaiseEditGeneration();
  m_thread.Stop();
}
void Renderer::RequestRender() {
  m_requested.store(m_doc.EditGeneration(), std::memory_order_release);
  m_thread.Wake();
}

}  // namespace render
