#include "plugin_host/run_tracker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/undo_ring.h"
#include "plugin_host/document_title.h"
#include "plugin_host/headless_host.h"
#include "qt_print.h"

namespace plugin_host {
namespace {

// Process ids above any pid_max: no such process exists.
constexpr pid_t kA = 2147483000;
constexpr pid_t kB = 2147483001;
constexpr pid_t kStranger = 2147483002;

TEST(RunTracker, ExitEndsTheSendersRunOnce) {
  HeadlessHost host;
  host.SetCaption(QStringLiteral("reply"));
  RunTracker runs(host);
  const int a = runs.Begin();
  runs.Attach(a, kA);
  const int b = runs.Begin();
  runs.Attach(b, kB);
  EXPECT_TRUE(host.Doc().Undo().ScopeOpen());

  EXPECT_TRUE(runs.EndByExit(kB));
  EXPECT_TRUE(runs.IsOpen(a));
  EXPECT_FALSE(runs.IsOpen(b));
  EXPECT_FALSE(runs.EndByExit(kB));  // its second Exit ends nothing more
  EXPECT_TRUE(runs.IsOpen(a));
  EXPECT_TRUE(host.Doc().Undo().ScopeOpen());
  EXPECT_TRUE(runs.EndByExit(kStranger));  // a process not launched: the oldest run
  EXPECT_FALSE(runs.IsOpen(a));
  EXPECT_FALSE(host.Doc().Undo().ScopeOpen());
  EXPECT_FALSE(runs.EndByExit(kStranger));
  EXPECT_EQ(host.Caption(), QStringLiteral("reply"));  // the Exit request itself rebuilds and re-renders
}

TEST(RunTracker, ExitFromAChildOfTheLaunchedProcess) {
  HeadlessHost host;
  RunTracker runs(host);
  const int other = runs.Begin();
  runs.Attach(other, kA);
  const int mine = runs.Begin();
  runs.Attach(mine, ::getppid());  // this process descends from it
  EXPECT_TRUE(runs.EndByExit(::getpid()));
  EXPECT_FALSE(runs.IsOpen(mine));
  EXPECT_TRUE(runs.IsOpen(other));
}

TEST(RunTracker, TheProcessEndEndsARunThatIsStillOpen) {
  HeadlessHost host;
  RunTracker runs(host);
  const int a = runs.Begin();
  runs.Attach(a, kA);
  const int b = runs.Begin();
  runs.Attach(b, kB);
  runs.EndByExit(kA);
  for (const auto& layer : host.Doc().layers) layer->Dirty = 0;
  host.SetCaption(QStringLiteral("reply"));
  runs.ProcessEnded(kA);  // ended by its Exit already
  EXPECT_EQ(host.Caption(), QStringLiteral("reply"));
  runs.ProcessEnded(kB);
  EXPECT_FALSE(runs.IsOpen(b));
  // The run's end: the title back, every layer rendered again.
  EXPECT_EQ(host.Caption(), DocumentTitle(host.Doc()));
  for (const auto& layer : host.Doc().layers) EXPECT_EQ(layer->Dirty, 1);
  EXPECT_FALSE(host.Doc().Undo().ScopeOpen());

  const int c = runs.Begin();
  runs.Abandon(c);  // its start failed
  EXPECT_EQ(runs.OpenRuns(), 0);
  EXPECT_FALSE(host.Doc().Undo().ScopeOpen());
}

}  // namespace
}  // namespace plugin_host
