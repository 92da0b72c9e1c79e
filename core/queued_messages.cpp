#include "core/queued_messages.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <utility>

namespace core {

OwnerThreadQueue::OwnerThreadQueue() : m_context(std::make_unique<QObject>()) {}

// Deleting the context object removes the calls still posted to it.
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
  Prompt* target = &m_target;
  m_queue.Deliver([target, text] { target->Message(text); });
}

bool QueuedPrompt::Question(const QString& text) {
  if (!m_queue.OnOwnerThread()) return false;
  return m_target.Question(text);
}

bool QueuedPrompt::QuestionDefaultCancel(const QString& text) {
  if (!m_queue.OnOwnerThread()) return false;
  return m_target.QuestionDefaultCancel(text);
}

SaveAnswer QueuedPrompt::SaveQuestion(const QString& text) {
  if (!m_queue.OnOwnerThread()) return SaveAnswer::kCancel;
  return m_target.SaveQuestion(text);
}

int QueuedPrompt::Choose(const QString& text, const QStringList& answers, int escape) {
  if (!m_queue.OnOwnerThread()) return escape;
  return m_target.Choose(text, answers, escape);
}

void QueuedNotifier::RequestRender() {
  Notifier* target = &m_target;
  m_queue.Deliver([target] { target->RequestRender(); });
}
void QueuedNotifier::RendererBusy(bool busy) {
  Notifier* target = &m_target;
  m_queue.Deliver([target, busy] { target->RendererBusy(busy); });
}

}  // namespace core
