#pragma once
// Messages and notifications that may come from any thread (the render thread's "Err"
// and busy reports, an export or a save on a worker), delivered on the user-interface
// thread, which owns the prompt and the notifier.
//
// Calls made on the owner thread go straight through. Calls from another thread are
// queued for the owner's event loop, in the order they were made, and never wait for it.
// A question from another thread cannot wait for its answer: it answers Cancel at once
// and is not shown.
#include <QString>
#include <functional>
#include <memory>

#include "core/notifier.h"
#include "core/prompt.h"

class QObject;

namespace app {

// Runs calls on the thread that created it.
class OwnerThreadQueue {
 public:
  OwnerThreadQueue();
  // On the owner thread, once no other thread can call any more: queued calls are dropped.
  ~OwnerThreadQueue();
  OwnerThreadQueue(const OwnerThreadQueue&) = delete;
  OwnerThreadQueue& operator=(const OwnerThreadQueue&) = delete;

  bool OnOwnerThread() const;
  void Deliver(std::function<void()> call);

 private:
  std::unique_ptr<QObject> m_context;
};

class QueuedPrompt : public core::Prompt {
 public:
  QueuedPrompt(core::Prompt& target, OwnerThreadQueue& queue) : m_target(target), m_queue(queue) {}
  void Message(const QString& text) override;
  bool Question(const QString& text) override;

 private:
  core::Prompt& m_target;
  OwnerThreadQueue& m_queue;
};

class QueuedNotifier : public core::Notifier {
 public:
  QueuedNotifier(core::Notifier& target, OwnerThreadQueue& queue) : m_target(target), m_queue(queue) {}
  void RequestRender() override;
  void ModifiedChanged(bool modified) override;
  void TitleChanged() override;
  void LayerListChanged() override;
  void LayerChanged(int index) override;
  void StylesChanged() override;
  void PrefsChanged() override;
  void RendererBusy(bool busy) override;

 private:
  core::Notifier& m_target;
  OwnerThreadQueue& m_queue;
};

}  // namespace app
