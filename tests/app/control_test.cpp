// The editor window behind the control socket: requests from a client on another thread
// reach the window as its own commands do, and a shipped plug-in started from the
// Plugins menu edits the design in one undo step.
#include <gtest/gtest.h>

#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>
#include <atomic>
#include <thread>

#include "app/editor_control.h"
#include "app/job_runner.h"
#include "app/main_window.h"
#include "app_test_support.h"
#include "core/edit_operations.h"
#include "core/param_access.h"
#include "core/undo_ring.h"
#include "core/value_edit.h"
#include "plugin_host/control_dispatcher.h"
#include "plugins/client/control_client.h"

namespace app {
namespace {

using apptest::EditorTest;

// Runs `work` on another thread while this thread serves the window.
void ServeWhile(const std::function<void()>& work) {
  QEventLoop loop;
  std::thread other([&] {
    work();
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec();
  other.join();
}

// The control socket of the window in a scratch folder (empty when it cannot listen).
std::string Listen(EditorControl& control, const QTemporaryDir& sockets) {
  QString error;
  if (!control.Listen(sockets.path(), &error)) {
    ADD_FAILURE() << error.toStdString();
    return {};
  }
  return control.Server().SocketPath().toStdString();
}

// Sends the requests one by one from another thread while this one serves the window:
// the caption after each.
std::vector<std::string> CaptionsAfter(const std::string& socket, const std::vector<std::string>& requests) {
  std::vector<std::string> captions;
  ServeWhile([&] {
    client::ControlClient c;
    ASSERT_TRUE(c.ConnectTo(socket)) << c.LastError();
    for (const std::string& request : requests) {
      ASSERT_TRUE(c.Send(request)) << c.LastError();
      captions.push_back(c.Caption(1024).value_or("<none>"));
    }
  });
  return captions;
}

TEST_F(EditorTest, ControlRequestsDriveTheWindow) {
  MainWindow& w = MakeShown();
  EditorControl control(w, context.settings, QStringLiteral(PIVAREL_BINARY_DIR "/bin"));
  QTemporaryDir sockets;
  const std::string socket = Listen(control, sockets);
  const QString png = Scratch(QStringLiteral("protocol.png"));

  const std::vector<std::string> captions = CaptionsAfter(
      socket, {"PivarelCtl:GetValue Prefs.Layers", "PivarelCtl:SetCurrentLayer 2",
               "PivarelCtl:GetCurrentLayer", "PivarelCtl:SetValue Layer1.Zoom1=50",
               "PivarelCtl:GetValue Layer1.Zoom1", "PivarelCtl:ExportImage " + png.toStdString(), "hello"});
  EXPECT_EQ(captions, std::vector<std::string>({"3", "3", "2", "Pivarel - []*", "50.00", "50.00", "hello"}));
  EXPECT_EQ(w.Doc().currentLayer, 2);
  // The reply slot holds the last reply; the visible title stays the document's.
  EXPECT_EQ(w.Caption(), QStringLiteral("hello"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Pivarel - []*"));
  EXPECT_TRUE(QImage(png).size() == QSize(32, 32 * 31));
}

// A Prefs value too large to render is brought into its limits before anything is drawn:
// the request answers without a message box and reads back the limit.
TEST_F(EditorTest, ATooLargePrefsValueIsClampedBeforeTheRender) {
  MainWindow& w = MakeShown();
  plugin_host::ControlDispatcher dispatcher(w);
  dispatcher.HandleText(QStringLiteral("PivarelCtl:SetValue Prefs.OutputSizeX=999999999"),
                        plugin_host::Peer{});
  QCoreApplication::processEvents();
  EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(' ').toStdString();
  dispatcher.HandleText(QStringLiteral("PivarelCtl:GetValue Prefs.OutputSizeX"), plugin_host::Peer{});
  EXPECT_EQ(w.Caption(), QStringLiteral("1000"));
  EXPECT_EQ(w.Doc().prefs.OutputSizeX(), 1000);
}

// A script closes the editor as File, Exit does: refused with unsaved changes, unless it
// says to discard them; then nothing is asked.
TEST_F(EditorTest, QuitRequestsCloseTheWindow) {
  QFile::remove(context.settingsFile);
  MainWindow& w = MakeShown();
  EditorControl control(w, context.settings, QStringLiteral(PIVAREL_BINARY_DIR "/bin"));
  QTemporaryDir sockets;
  const std::string socket = Listen(control, sockets);
  core::ToggleVisibleAt(*doc, 1);
  const std::vector<std::string> captions =
      CaptionsAfter(socket, {"PivarelCtl:Quit", "PivarelCtl:Quit discard"});
  ASSERT_EQ(captions.size(), 2u);
  EXPECT_TRUE(QString::fromStdString(captions[0]).startsWith("Quit refused: the design has unsaved changes"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }));
  EXPECT_TRUE(prompt.questions.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(context.settingsFile)) << "closed as Exit closes: settings written";
}

// An export runs beside the window: a plug-in's requests are answered meanwhile, and
// its ExportImage once the file is written.
TEST_F(EditorTest, RequestsGoOnWhileAnExportRuns) {
  MainWindow& w = MakeShown();
  EditorControl control(w, context.settings, QStringLiteral(PIVAREL_BINARY_DIR "/bin"));
  QTemporaryDir sockets;
  ASSERT_TRUE(control.Listen(sockets.path()));
  for (const char* key : {"Prefs.RenderFrames", "Prefs.OutputSizeX", "Prefs.OutputSizeY"})
    ASSERT_TRUE(core::EditValue(*doc, QString::fromLatin1(key), QStringLiteral("256")));
  const QString exported = Scratch(QStringLiteral("requested.png"));

  std::atomic<bool> exportAnswered{false}, fileThere{false}, valueAnswered{false}, valueFirst{false};
  std::string caption;
  const std::string socket = control.Server().SocketPath().toStdString();
  std::thread exporter([&] {
    client::ControlClient c;
    if (c.ConnectTo(socket) && c.Send("PivarelCtl:ExportImage " + exported.toStdString()))
      fileThere = QFileInfo::exists(exported);
    exportAnswered = true;
  });
  ASSERT_TRUE(apptest::WaitUntil([&] { return w.Jobs().Busy(); }));
  std::thread plugin([&] {
    client::ControlClient c;
    if (c.ConnectTo(socket) && c.Send("PivarelCtl:GetValue Prefs.OutputSizeX"))
      caption = c.Caption().value_or("");
    valueFirst = !exportAnswered;
    valueAnswered = true;
  });
  ASSERT_TRUE(apptest::WaitUntil([&] { return valueAnswered && exportAnswered; }, 120000));
  plugin.join();
  exporter.join();
  EXPECT_TRUE(valueFirst) << "the request was answered while the export ran";
  EXPECT_EQ(caption, "256");
  EXPECT_TRUE(fileThere) << "ExportImage answers once its file is written";
  EXPECT_EQ(w.LastJobOutcome(), JobOutcome::kDone);
}

TEST_F(EditorTest, PluginFromTheMenuIsOneUndoStep) {
  if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
    GTEST_SKIP() << "python3 is not installed";
  MainWindow& w = MakeShown();
  EditorControl control(w, context.settings, QStringLiteral(PIVAREL_BINARY_DIR "/bin"));
  // The plug-in finds this editor's socket by its process id in the runtime folder.
  QTemporaryDir runtime;
  const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  QString error;
  const bool listening = control.Listen(QString(), &error);
  qputenv("XDG_RUNTIME_DIR", oldRuntime);
  ASSERT_TRUE(listening) << error.toStdString();
  QAction* mirror = nullptr;
  for (QAction* a : w.Popup(kPopupPlugins)->actions())
    if (a->text() == QLatin1String("Mirror X")) mirror = a;
  ASSERT_NE(mirror, nullptr) << "the shipped plug-in is not in the Plugins menu";
  // Scripts after the programs, behind a separator.
  const QList<QAction*> items = w.Popup(kPopupPlugins)->actions();
  ASSERT_GE(items.indexOf(mirror), 1);
  EXPECT_TRUE(items[items.indexOf(mirror) - 1]->isSeparator());
  ASSERT_TRUE(core::EditValue(*doc, u"Layer1.OffsetX1", u"12"));
  doc->Undo().Reset();

  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  mirror->trigger();
  qputenv("XDG_RUNTIME_DIR", oldRuntime);
  EXPECT_EQ(control.Runs().OpenRuns(), 1);
  ASSERT_TRUE(apptest::WaitUntil(
      [&] { return control.Runs().OpenRuns() == 0 && control.Plugins().RunningProcesses() == 0; }));
  EXPECT_EQ(core::GetValue(*doc, u"Layer1.OffsetX1").value_or(QString()), QStringLiteral("-12.00"));
  EXPECT_TRUE(doc->modified);
  w.RunCommand(kCmdUndo);
  EXPECT_EQ(core::GetValue(*doc, u"Layer1.OffsetX1").value_or(QString()), QStringLiteral("12.00"));
  EXPECT_FALSE(doc->Undo().CanUndo());
}

}  // namespace
}  // namespace app
