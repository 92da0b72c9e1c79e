// Whole plug-in runs: script plug-ins launched by the host through python3 with the
// pivarelctl module of the build tree, driving the headless editor over its socket.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/document.h"
#include "core/undo_ring.h"
#include "live_host.h"
#include "plugin_fixture.h"
#include "plugin_host/document_title.h"
#include "qt_print.h"

namespace plugin_host {
namespace {

using testing::LiveHost;
using testing::ServeUntil;
using testing::WriteFile;

bool AllDirty(core::Document& doc) {
  for (const auto& layer : doc.layers)
    if (layer->Dirty == 0) return false;
  return true;
}

class PluginRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
      GTEST_SKIP() << "python3 not found";
    plugins = dir.path() + QStringLiteral("/Plugins");
    ASSERT_TRUE(QDir().mkpath(plugins));
  }
  PluginSettings Settings(const QString& folder) const {
    PluginSettings s;
    s.pluginsFolder = folder;
    s.pythonModuleFolder = QStringLiteral(PIVAREL_PYTHON_DIR);
    s.interpreters[0].console = true;  // a failing script shows why in the test's output
    return s;
  }
  QTemporaryDir dir;
  QString plugins;
};

TEST_F(PluginRun, KilledBeforeExitEndsItsRun) {
  ASSERT_TRUE(WriteFile(plugins + "/sleeper.py", R"(
import os, sys, time, pivarelctl
editor = pivarelctl.Editor(sys.argv[-1])
editor.set("Layer1.Zoom1", 50)
editor.send("PivarelCtl:GetValue Layer1.Zoom1")
with open(sys.argv[0] + ".pid", "w") as out:
    out.write(str(os.getpid()))
time.sleep(120)
)",
                        0644));
  LiveHost live(Settings(plugins));
  ASSERT_TRUE(live.started);
  core::Document& doc = live.host.Doc();
  ASSERT_TRUE(live.session.Plugins().Launch(kPluginCommandBase));
  const QString pidFile = plugins + "/sleeper.py.pid";
  ASSERT_TRUE(ServeUntil([&] { return !testing::ReadAll(pidFile).isEmpty(); }));
  EXPECT_EQ(doc.LayerByNumber(1)->Zoom.v1, 50.0f);
  EXPECT_TRUE(doc.Undo().ScopeOpen());
  EXPECT_EQ(live.host.Caption(), QStringLiteral("50.00"));  // the reply slot, until the run ends
  for (const auto& layer : doc.layers) layer->Dirty = 0;

  ASSERT_EQ(::kill(testing::ReadAll(pidFile).toInt(), SIGKILL), 0);
  ASSERT_TRUE(ServeUntil([&] { return live.session.Runs().OpenRuns() == 0; }));
  EXPECT_FALSE(doc.Undo().ScopeOpen());
  EXPECT_EQ(live.host.Caption(), DocumentTitle(doc));
  EXPECT_TRUE(AllDirty(doc));
  ASSERT_TRUE(doc.Undo().Undo(doc));
  EXPECT_EQ(doc.LayerByNumber(1)->Zoom.v1, 100.0f);
}

TEST_F(PluginRun, FiftyValuesAreOneUndoStepAndLeaveTheDesignModified) {
  ASSERT_TRUE(WriteFile(plugins + "/fifty.py", R"(
import sys, pivarelctl
keys = ["OffsetX1", "OffsetY1", "Angle1", "Zoom2", "Alpha1"]
with pivarelctl.Editor(sys.argv[-1]) as editor:
    for i in range(50):
        editor.set("Layer%d.%s" % (i % 3 + 1, keys[i // 10]), i + 1.5)
    editor.exit()
)",
                        0644));
  LiveHost live(Settings(plugins));
  ASSERT_TRUE(live.started);
  core::Document& doc = live.host.Doc();
  std::vector<core::LayerParams> before;
  for (const auto& layer : doc.layers) before.push_back(*layer);
  ASSERT_TRUE(live.session.Plugins().Launch(kPluginCommandBase));
  ASSERT_TRUE(ServeUntil(
      [&] { return live.session.Runs().OpenRuns() == 0 && live.session.Plugins().RunningProcesses() == 0; }));
  EXPECT_TRUE(doc.modified);
  EXPECT_EQ(live.host.Caption(), QStringLiteral("Pivarel - []*"));
  EXPECT_EQ(doc.LayerByNumber(1)->LayerOffsetX.v1, 10.5f);  // the last of i = 0, 3, 6, 9
  EXPECT_EQ(doc.LayerByNumber(3)->Alpha.v1, 48);            // 47 + 1.5, truncated
  EXPECT_EQ(doc.LayerByNumber(2)->Zoom.v2, 38.5f);

  ASSERT_TRUE(doc.Undo().Undo(doc));
  EXPECT_FALSE(doc.Undo().CanUndo());
  EXPECT_FALSE(doc.modified);
  for (size_t i = 0; i < before.size(); ++i) {
    const core::LayerParams& now = *doc.layers[i];
    EXPECT_EQ(now.LayerOffsetX, before[i].LayerOffsetX);
    EXPECT_EQ(now.LayerOffsetY, before[i].LayerOffsetY);
    EXPECT_EQ(now.Angle, before[i].Angle);
    EXPECT_EQ(now.Zoom, before[i].Zoom);
    EXPECT_EQ(now.Alpha, before[i].Alpha);
  }
}

TEST_F(PluginRun, TheShippedMirrorXNegatesEveryHorizontalOffset) {
  LiveHost live(Settings(QStringLiteral(PIVAREL_PLUGINS_DIR)));
  ASSERT_TRUE(live.started);
  const std::vector<PluginMenuItem> menu = live.session.Plugins().Menu();
  const auto item = std::find_if(
      menu.begin(), menu.end(), [](const PluginMenuItem& m) { return m.text == QStringLiteral("Mirror X"); });
  ASSERT_NE(item, menu.end());
  core::Document& doc = live.host.Doc();
  const float x1[] = {12.5f, -3.25f, 0.0f};
  const float x2[] = {-40.0f, 7.0f, 100.0f};
  for (int i = 0; i < 3; ++i) {
    doc.layers[static_cast<size_t>(i)]->LayerOffsetX.v1 = x1[i];
    doc.layers[static_cast<size_t>(i)]->LayerOffsetX.v2 = x2[i];
  }
  ASSERT_TRUE(live.session.Plugins().Launch(item->command));
  ASSERT_TRUE(ServeUntil(
      [&] { return live.session.Runs().OpenRuns() == 0 && live.session.Plugins().RunningProcesses() == 0; }));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(doc.layers[static_cast<size_t>(i)]->LayerOffsetX.v1, -x1[i]);
    EXPECT_EQ(doc.layers[static_cast<size_t>(i)]->LayerOffsetX.v2, -x2[i]);
  }
  ASSERT_TRUE(doc.Undo().Undo(doc));
  EXPECT_EQ(doc.LayerByNumber(1)->LayerOffsetX.v1, 12.5f);
}

}  // namespace
}  // namespace plugin_host
