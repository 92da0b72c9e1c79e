#pragma once
// What the strip view paints: an immutable copy of the last finished background pass,
// at output size and premultiplied, with its layout and the edit generation it shows.
// The window never reads the renderer's live strips.
//
// The frames are made at the end of each background pass (on the render thread, under
// the document lock) and handed to the window through its queue; RerenderAll is the
// internal "re-render everything" command (buffer set-up, optionally every primitive
// again, wake).
#include <cstdint>
#include <functional>
#include <memory>

#include "core/layer_bitmap.h"
#include "render/effects/renderer.h"

namespace app {

struct PreviewFrame {
  core::LayerBitmap pixels;  // StripWidth x StripHeight, premultiplied 0xAARRGGBB
  int32_t frameWidth = 0;    // one frame at output size
  int32_t frameHeight = 0;
  int32_t frames = 0;       // frames along the strip
  bool horizontal = false;  // frames side by side
  int32_t viewMode = 0;
  uint64_t generation = 0;
};
using PreviewFramePtr = std::shared_ptr<const PreviewFrame>;

// Told by the renderer about its passes; builds a frame at the end of each and hands it
// to `publish` (on the render thread: the callee queues it for the window).
class FramePublisher : public render::RenderObserver {
 public:
  FramePublisher(render::Renderer& renderer, std::function<void(PreviewFramePtr)> publish);
  void PassFinished() override;
  // The last frame made; null before the first. Any thread.
  PreviewFramePtr Published() const;

 private:
  render::Renderer& m_renderer;
  std::function<void(PreviewFramePtr)> m_publish;
  mutable std::mutex m_mutex;
  PreviewFramePtr m_last;
};

// Sets the buffers up for the current geometry and, with primitivesToo, renders every
// layer's primitive again; then wakes the render thread. On the editing thread.
void RerenderAll(render::Renderer& renderer, bool primitivesToo);

}  // namespace app
