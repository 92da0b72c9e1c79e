#pragma once
// Messages for the user and notifications that may come from any thread (the render
// thread's "Err", busy notifications, an export on a worker), delivered on the one thread
// that owns the prompt and the notifier (the editor's user-interface thread).
//
// Calls made on the owner thread go straight through. Calls from another thread are
// queued and delivered later, in the order they were made, by the owner thread's event
// loop; they never wait for it. A question asked from another thread cannot wait for an
// answer: it answers Cancel at once and is not shown.
//
// Uses Qt Core only: the queue is a QObject living on the owner thread, so a
// QCoreApplication (or QGuiApplication) must exist and the owner must run its event loop
// for queued calls to arrive.
#include <QString>
#include <functional>
#include <memory>

#include "core/notifier.h"
#include "core/prompt.h"

class QObject;

namespace core {

// Runs calls on the thread that created it.
class OwnerThreadQueue {
 public:
  OwnerThreadQueue();  // the calling thread becomes the owner
  // On the owner thread, once no other thread can call any more (the render thread and
  // workers stopped): calls still queued are dropped.
  ~OwnerThreadQueue();
  OwnerThreadQueue(const OwnerThreadQueue&) = delete;
  OwnerThreadQueue& operator=(const OwnerThreadQueue&) = delete;

  bool OnOwnerThread() const;
  // Runs `call` now on the owner thread; from any other thread queues it for the owner's
  // event loop and returns at once.
  void Deliver(std::function<void()> call);

 private:
  std::unique_ptr<QObject> m_context;
};

// A prompt usable from any thread, over one that only its owner thread may use.
class QueuedPrompt : public Prompt {
 public:
  // The target must live as long as the queue (calls still queued hold on to it); the
  // queue as long as this prompt.
  QueuedPrompt(Prompt& target, OwnerThreadQueue& queue) : m_target(target), m_queue(queue) {}
  void Message(const QString& text) override;
  // On the owner thread: the target's answer. Elsewhere: false (Cancel), at once.
  bool Question(const QString& text) override;
  bool QuestionDefaultCancel(const QString& text) override;
  SaveAnswer SaveQuestion(const QString& text) override;
  // Elsewhere: `escape`, at once.
  int Choose(const QString& text, const QStringList& answers, int escape) override;

 private:
  Prompt& m_target;
  OwnerThreadQueue& m_queue;
};

// A notifier usable from any thread, over one that only its owner thread may use.
class QueuedNotifier : public Notifier {
 public:
  // The target must live as long as the queue (calls still queued hold on to it); the
  // queue as long as this notifier.
  QueuedNotifier(Notifier& target, OwnerThreadQueue& queue) : m_target(target), m_queue(queue) {}
  void RequestRender() override;
  void RendererBusy(bool busy) override;

 private:
  Notifier& m_target;
  OwnerThreadQueue& m_queue;
};

}  // namespace core
