#include "app/queued_calls.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace app {

OwnerThreadQueue::OwnerThreadQueue() : m_context(std::make_unique<QObject>()) {}

OwnerThreadQueue::~OwnerThreadQueue() = default;

bool OwnerThreadQueue::OnOwnerThread() const {
  return QThread::currentThread() == m_context->thread();
}

void OwnerThreadQueue::Deliver(std::function<void()> call) {
  if (OnOwnerThread()) {
    call();
    return;
  }
  QMetaObject::invokeMethod(m_context.get(), std::move(call), Qt::QueuedConnection);
}

void QueuedPrompt::Message(const QString& text) {
  core::Prompt* target = &m_target;
  m_queue.Deliver([target, text] { target->Message(text); });
}

bool QueuedPrompt::Question(const QString& text) {
  if (!m_queue.OnOwnerThread()) return false;
  return m_target.Question(text);
}

#define PIVAREL_RELAY(call)                 \
  do {                                      \
    core::Notifier* target = &m_target;     \
    m_queue.Deliver([=] { target->call; }); \
  } while (false)

void QueuedNotifier::RequestRender() {
  // Waking the renderer is safe from any thread and must not wait for the event loop.
  m_target.RequestRender();
}
void QueuedNotifier::ModifiedChanged(bool modified) {
  PIVAREL_RELAY(ModifiedChanged(modified));
}
void QueuedNotifier::TitleChanged() {
  PIVAREL_RELAY(TitleChanged());
}
void QueuedNotifier::LayerListChanged() {
  PIVAREL_RELAY(LayerListChanged());
}
void QueuedNotifier::LayerChanged(int index) {
  PIVAREL_RELAY(LayerChanged(index));
}
void QueuedNotifier::StylesChanged() {
  PIVAREL_RELAY(StylesChanged());
}
void QueuedNotifier::PrefsChanged() {
  PIVAREL_RELAY(PrefsChanged());
}
void QueuedNotifier::RendererBusy(bool busy) {
  PIVAREL_RELAY(RendererBusy(busy));
}

#undef PIVAREL_RELAY

}  // namespace app
