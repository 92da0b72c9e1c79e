#include "core/queued_messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <mutex>
#include <thread>
#include <vector>

namespace core {
namespace {

// Writes every call, with the thread it came on, into one log.
struct Log {
  std::mutex m;
  std::vector<std::pair<QString, std::thread::id>> entries;
  void Add(const QString& what) {
    std::lock_guard<std::mutex> lock(m);
    entries.emplace_back(what, std::this_thread::get_id());
  }
  QStringList Texts() {
    std::lock_guard<std::mutex> lock(m);
    QStringList out;
    for (const auto& e : entries) out.append(e.first);
    return out;
  }
};

class LogPrompt : public Prompt {
 public:
  explicit LogPrompt(Log& log) : log_(log) {}
  void Message(const QString& text) override { log_.Add("message " + text); }
  bool Question(const QString& text) override {
    log_.Add("question " + text);
    return true;
  }

 private:
  Log& log_;
};

class LogNotifier : public Notifier {
 public:
  explicit LogNotifier(Log& log) : log_(log) {}
  void RendererBusy(bool busy) override { log_.Add(busy ? "busy" : "idle"); }
  void RequestRender() override { log_.Add("render"); }

 private:
  Log& log_;
};

class QueuedMessages : public ::testing::Test {
 protected:
  Log log;
  LogPrompt targetPrompt{log};
  LogNotifier targetNotifier{log};
  OwnerThreadQueue queue;  // this (the test's) thread owns it
  QueuedPrompt prompt{targetPrompt, queue};
  QueuedNotifier notifier{targetNotifier, queue};
};

TEST_F(QueuedMessages, CallsOnTheOwnerThreadGoStraightThrough) {
  EXPECT_TRUE(queue.OnOwnerThread());
  prompt.Message("Err");
  EXPECT_TRUE(prompt.Question("Sure?"));
  notifier.RendererBusy(true);
  EXPECT_EQ(log.Texts(), (QStringList{"message Err", "question Sure?", "busy"}));
}

// From another thread: nothing arrives until the owner's event loop runs, then every
// call arrives in order, on the owner thread; a question answers Cancel at once and is
// never shown.
TEST_F(QueuedMessages, CallsFromAnotherThreadAreQueuedForTheOwner) {
  bool answer = true;
  bool onOwner = true;
  std::thread worker([&] {
    onOwner = queue.OnOwnerThread();
    notifier.RendererBusy(true);
    prompt.Message("Err");
    answer = prompt.Question("Overwrite?");
    notifier.RequestRender();
    notifier.RendererBusy(false);
  });
  worker.join();
  EXPECT_FALSE(onOwner);
  EXPECT_FALSE(answer);
  EXPECT_TRUE(log.Texts().isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(log.Texts(), (QStringList{"busy", "message Err", "render", "idle"}));
  for (const auto& e : log.entries) EXPECT_EQ(e.second, std::this_thread::get_id());
}

TEST_F(QueuedMessages, CallsStillQueuedWhenTheQueueGoesAreDropped) {
  {
    OwnerThreadQueue shortLived;
    QueuedPrompt p(targetPrompt, shortLived);
    std::thread([&] { p.Message("late"); }).join();
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(log.Texts().isEmpty());
}

}  // namespace
}  // namespace core
