#pragma once
// A render observer whose calls reach their target on the thread that owns it: the
// renderer tells observers on the render thread (layout changes, finished passes,
// published frames); this relays each call through an OwnerThreadQueue, so the editor's
// observer runs on its user-interface thread. Calls made on the owner thread go straight
// through.
#include "core/queued_messages.h"
#include "render/effects/renderer.h"

namespace render {

class QueuedRenderObserver : public RenderObserver {
 public:
  // The target must live as long as the queue (calls still queued hold on to it); the
  // queue as long as this observer.
  QueuedRenderObserver(RenderObserver& target, core::OwnerThreadQueue& queue)
      : m_target(target), m_queue(queue) {}

  void LayoutChanged(const StripLayout& layout) override {
    RenderObserver* target = &m_target;
    m_queue.Deliver([target, layout] { target->LayoutChanged(layout); });
  }
  void PassFinished() override {
    RenderObserver* target = &m_target;
    m_queue.Deliver([target] { target->PassFinished(); });
  }
  void FramePublished(const std::shared_ptr<const PublishedFrame>& frame) override {
    RenderObserver* target = &m_target;
    m_queue.Deliver([target, frame] { target->FramePublished(frame); });
  }

 private:
  RenderObserver& m_target;
  core::OwnerThreadQueue& m_queue;
};

}  // namespace render
