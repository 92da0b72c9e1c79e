#include "render/effects/renderer.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "core/document.h"
#include "core/notifier.h"
#include "core/parallel_for.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "render/effects/downsample.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/render_all_frames.h"
#include "render/effects/render_settings.h"

namespace render {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

Renderer::Renderer(core::Document& doc)
    : m_doc(doc),
      m_thread(
          core::RenderLock(doc), [this] { RenderAllFrames(false, -1); },
          [this](bool busy) {
            if (m_doc.notifier != nullptr) m_doc.notifier->RendererBusy(busy);
          }) {}

Renderer::~Renderer() {
  m_thread.Stop();
}

void Renderer::ReleaseAll() {
  for (auto& layer : m_doc.layers) {
    layer->SourceBitmap.Release();
    layer->StripBitmap.Release();
  }
  m_buffers.OutputStrip.Release();
  m_buffers.DisplayStrip.Release();
}

bool Renderer::SetupBuffers() {
  Lock lock(core::RenderLock(m_doc));
  ComputeRenderSizes(m_doc);
  const core::Prefs& p = m_doc.prefs;
  const BudgetCheck check = CheckRenderBudget(p, m_doc.LayerCount());
  if (check != BudgetCheck::kOk) {
    ReleaseAll();
    m_doc.GetPrompt().Message(BudgetMessage(check, p, m_doc.LayerCount()));
    if (m_observer != nullptr) m_observer->LayoutChanged(StripLayout{});
    return false;
  }
  for (auto& layer : m_doc.layers) {
    layer->SourceBitmap.Release();
    layer->StripBitmap.Release();
    if (layer->SourceWidth <= 0 || layer->SourceHeight <= 0 || p.WorkStripWidth <= 0 ||
        p.WorkStripHeight <= 0) {
      continue;
    }
    if (BufferBytes(layer->SourceWidth, layer->SourceHeight) > kMaxBufferBytes ||
        !layer->SourceBitmap.Allocate(layer->SourceWidth, layer->SourceHeight)) {
      layer->SourceBitmap.Release();
      continue;
    }
    if (!layer->StripBitmap.Allocate(p.WorkStripWidth, p.WorkStripHeight)) {
      m_doc.GetPrompt().Message(QStringLiteral("Err"));
    }
  }
  bool ok = true;
  if (p.WorkStripWidth > 0 && p.WorkStripHeight > 0) {
    if (!m_buffers.OutputStrip.Allocate(p.WorkStripWidth, p.WorkStripHeight) ||
        !m_buffers.DisplayStrip.Allocate(p.WorkStripWidth, p.WorkStripHeight)) {
      m_buffers.OutputStrip.Release();
      m_buffers.DisplayStrip.Release();
      m_doc.GetPrompt().Message(QStringLiteral("Err"));
      ok = false;
    }
  } else {
    m_buffers.OutputStrip.Release();
    m_buffers.DisplayStrip.Release();
  }
  if (m_observer != nullptr) m_observer->LayoutChanged(Layout());
  return ok;
}

StripLayout Renderer::Layout() const {
  const core::Prefs& p = m_doc.prefs;
  StripLayout l;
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
  Lock lock(core::RenderLock(m_doc));
  if (mode == m_doc.viewMode) return;
  m_doc.MarkAllDirty();
  m_doc.viewMode = mode;
  SetupBuffers();
}

void Renderer::RenderAllFrames(bool opaqueBackground, int32_t frameIndex) {
  {
    Lock lock(core::RenderLock(m_doc));
    render::RenderAllFrames(m_doc, m_buffers, opaqueBackground, frameIndex, DefaultRenderSettings(),
                            m_scratch);
  }
  if (m_observer != nullptr) m_observer->PassFinished();
}

void Renderer::StartThread() {
  m_thread.Start();
}
void Renderer::StopThread() {
  m_thread.Stop();
}
void Renderer::RequestRender() {
  m_thread.Wake();
}

namespace {

// The w x h rectangle at (x, y) of the strip, reduced by f.
core::LayerBitmap DownsampleRect(const core::LayerBitmap& strip, int32_t x, int32_t y, int32_t w, int32_t h,
                                 int32_t f) {
  core::LayerBitmap out;
  if (f < 1 || w / f <= 0 || h / f <= 0) return out;
  if (!out.Allocate(w / f, h / f)) return core::LayerBitmap();
  const uint32_t* src = strip.pixels.data() + static_cast<int64_t>(y) * strip.width + x;
  // Bands of output rows are independent: reduce them on the render threads.
  constexpr int32_t kBandRows = 64;
  const int32_t bands = (out.height + kBandRows - 1) / kBandRows;
  core::ParallelFor(static_cast<size_t>(bands), ResolveThreadCount(DefaultRenderSettings()),
                    [&](size_t band, int32_t) {
                      const int32_t oy = static_cast<int32_t>(band) * kBandRows;
                      DownsampleBlocks(src + static_cast<int64_t>(oy) * f * strip.width, strip.width,
                                       out.pixels.data() + static_cast<int64_t>(oy) * out.width, out.width,
                                       out.width, std::min(kBandRows, out.height - oy), f);
                    });
  return out;
}

}  // namespace

core::LayerBitmap RenderForExport(Renderer& renderer, const ExportRenderRequest& request) {
  core::Document& doc = renderer.document();
  Lock lock(core::RenderLock(doc));
  const int32_t oldMode = doc.viewMode;
  const int32_t oldStyle = doc.prefs.styles.CurrentStyle;
  const bool styleChange = request.style >= 0 && request.style < doc.prefs.styles.Styles &&
                           request.style != doc.prefs.styles.Current();

  core::LayerBitmap result;
  try {
    if (styleChange) {
      doc.prefs.styles.CurrentStyle = request.style;
      doc.ComputeAllEnable();
    }
    if (doc.viewMode != core::kViewRender) {
      renderer.SetViewMode(core::kViewRender);
    } else if (styleChange) {
      doc.MarkAllDirty();
      renderer.SetupBuffers();
    }
    const core::Prefs& p = doc.prefs;
    const core::LayerBitmap& strip = renderer.OutputStrip();
    if (!strip.Empty() && request.frame < p.FrameCount) {
      renderer.RenderAllFrames(request.opaqueBackground, request.frame);
      const int32_t f = 1 << std::clamp(p.OverSampling, 0, 2);
      if (request.frame < 0) {
        result = DownsampleRect(strip, 0, 0, strip.width, strip.height, f);
      } else {
        const FrameOrigin o = FrameOriginOf(p, request.frame);
        result = DownsampleRect(strip, o.x, o.y, p.WorkFrameWidth, p.WorkFrameHeight, f);
      }
    }
  } catch (...) {
    // Out of memory (or any other failure of the pass): nothing to write.
    result = core::LayerBitmap();
  }

  // Back to the editor's state; every strip is redrawn for it.
  if (styleChange) {
    doc.prefs.styles.CurrentStyle = oldStyle;
    doc.ComputeAllEnable();
  }
  doc.MarkAllDirty();
  if (doc.viewMode != oldMode) {
    renderer.SetViewMode(oldMode);
  } else if (styleChange) {
    renderer.SetupBuffers();
  }
  if (renderer.Thread().Running()) renderer.RequestRender();
  return result;
}

core::LayerBitmap RenderForExport(core::Document& doc, const ExportRenderRequest& request) {
  Lock lock(core::RenderLock(doc));
  Renderer renderer(doc);
  // The geometry of the current mode first, so that the mode switch inside has buffers
  // to replace (and a document already in Render mode gets its buffers here).
  renderer.SetupBuffers();
  return RenderForExport(renderer, request);
}

}  // namespace render
