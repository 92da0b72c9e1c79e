#include "app/preview_frames.h"

#include <algorithm>
#include <mutex>

#include "core/document.h"
#include "core/render_lock.h"
#include "render/effects/display_strip.h"
#include "render/effects/downsample.h"

namespace app {

FramePublisher::FramePublisher(render::Renderer& renderer, std::function<void(PreviewFramePtr)> publish)
    : m_renderer(renderer), m_publish(std::move(publish)) {}

void FramePublisher::PassFinished() {
  core::Document& doc = m_renderer.document();
  auto frame = std::make_shared<PreviewFrame>();
  {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
    const core::Prefs& p = doc.prefs;
    const core::LayerBitmap& strip = m_renderer.OutputStrip();
    frame->viewMode = doc.viewMode;
    frame->generation = doc.EditGeneration();
    frame->frameWidth = p.OutputSizeX();
    frame->frameHeight = p.OutputSizeY();
    frame->horizontal = p.WorkStripWidth != p.WorkFrameWidth;
    frame->frames = p.FrameCount;
    if (!strip.Empty()) {
      frame->pixels = render::Downsample(strip, 1 << std::clamp(p.OverSampling, 0, 2));
      render::WriteDisplayStrip(frame->pixels.pixels.data(), frame->pixels.pixels.data(),
                                frame->pixels.pixels.size());
    }
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_last = frame;
  }
  if (m_publish) m_publish(frame);
}

PreviewFramePtr FramePublisher::Published() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_last;
}

void RerenderAll(render::Renderer& renderer, bool primitivesToo) {
  core::Document& doc = renderer.document();
  doc.RaiseEditGeneration();
  {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
    renderer.SetupBuffers();
    // A set-up gives every layer new, empty strips: all are drawn again.
    doc.MarkAllDirty();
    (void)primitivesToo;
  }
  renderer.RequestRender();
}

}  // namespace app
