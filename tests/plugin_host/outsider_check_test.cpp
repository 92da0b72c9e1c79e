// The check a user can run from the outside, against pivarel-headless-host: the editor's
// protocol over its real socket, driven by python3 -m pivarelctl from the build tree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "plugin_host/headless_host.h"
#include "qt_print.h"

namespace plugin_host {
namespace {

constexpr int kWaitMs = 120000;

struct CtlRun {
  int code = -1;
  QString out;
  QString err;
};

class OutsiderCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
      GTEST_SKIP() << "python3 not found";
    env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(PIVAREL_PYTHON_DIR));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(PIVAREL_HEADLESS_HOST_EXE), {design});
    ASSERT_TRUE(editor.waitForStarted(kWaitMs));
    while (!editor.canReadLine() && editor.state() == QProcess::Running) editor.waitForReadyRead(1000);
    const QString line = QString::fromUtf8(editor.readLine());
    ASSERT_TRUE(line.startsWith(QStringLiteral("listening on "))) << line.toStdString();
    socket = line.mid(13).trimmed();
    handle = QString::number(editor.processId());
  }
  void TearDown() override {
    if (editor.state() == QProcess::NotRunning) return;
    editor.terminate();
    ASSERT_TRUE(editor.waitForFinished(kWaitMs));
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(socket));
  }
  CtlRun Ctl(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("python3"), QStringList{"-m", "pivarelctl"} + args);
    CtlRun r;
    if (!p.waitForFinished(kWaitMs)) return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }

  const QString design = QStringLiteral(PIVAREL_SOURCE_DIR "/examples/metal_dial.pvrl");
  QTemporaryDir runtime;
  QTemporaryDir out;
  QProcessEnvironment env;
  QProcess editor;
  QString socket;
  QString handle;
};

TEST_F(OutsiderCheck, ScriptingTheEditorWithTheModule) {
  HeadlessHost reference;
  ASSERT_TRUE(reference.Open(design));

  CtlRun r = Ctl({handle, "PivarelCtl:GetValue Prefs.Layers"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QString::number(reference.Doc().LayerCount()) + u'\n');

  r = Ctl({handle, "PivarelCtl:SetValue Layer1.Zoom1=50", "PivarelCtl:GetValue Layer1.Zoom1"});
  EXPECT_EQ(r.out.split(u'\n').value(1), QStringLiteral("50.00"));

  // The export equals what pivarel-render makes of the design saved after the same edit.
  const QString png = out.path() + QStringLiteral("/dial.png");
  const QString saved = out.path() + QStringLiteral("/edited.pvrl");
  r = Ctl({handle, "PivarelCtl:ExportImage " + png, "PivarelCtl:SaveFile " + saved});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  const QString rendered = out.path() + QStringLiteral("/rendered.png");
  ASSERT_EQ(QProcess::execute(QStringLiteral(PIVAREL_RENDER_EXE), {"-o", rendered, saved}), 0);
  const QImage exported(png);
  ASSERT_FALSE(exported.isNull());
  EXPECT_EQ(exported, QImage(rendered));

  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(socket).constData(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(socket, runtime.path() + QStringLiteral("/pivarel/ctl-") + handle);

  // A transcript: one line passes, one fails, the others are sent unchecked or skipped.
  const QString transcript = out.path() + QStringLiteral("/session.txt");
  QFile t(transcript);
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  t.write(
      "# after the edit above\n"
      "PivarelCtl:GetValue Layer1.Zoom1 \xE2\x86\x92 50.00\n"
      "PivarelCtl:SetCurrentLayer 1\n"
      "\n"
      "PivarelCtl:GetValue Prefs.Layers \xE2\x86\x92 999\n");
  t.close();
  r = Ctl({handle, "--transcript", transcript});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.endsWith(QStringLiteral("1 passed, 1 failed\n"))) << r.out.toStdString();
}

// get() of a key the editor does not know raises KeyError and puts the caption back;
// quit() is refused while there are unsaved changes; quit(discard=True) ends the editor.
TEST_F(OutsiderCheck, UnknownKeysRaiseAndAScriptEndsTheEditor) {
  const char* script = R"(
import sys, pivarelctl
with pivarelctl.Editor(sys.argv[1]) as e:
    e.send("the caption before")
    try:
        e.get("Layer99.Zoom1")
        print("no KeyError")
    except KeyError as error:
        print("KeyError", error.args[0])
    print(e.caption())
    print(e.get("Layer1.Zoom1", capacity=3))
    e.set("Layer1.Zoom1", 50)
    try:
        e.quit()
        print("not refused")
    except pivarelctl.EditorError as error:
        print(str(error).split(":")[0])
    e.quit(discard=True)
)";
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("python3"), {"-c", script, handle});
  ASSERT_TRUE(p.waitForFinished(kWaitMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  HeadlessHost reference;
  ASSERT_TRUE(reference.Open(design));
  const QString zoom = QString::number(reference.Doc().LayerByNumber(1)->Zoom.v1, 'f', 2).left(2);
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
            "KeyError Layer99.Zoom1\nthe caption before\n" + zoom + "\nQuit refused\n");
  ASSERT_TRUE(editor.waitForFinished(kWaitMs));
  EXPECT_EQ(editor.exitCode(), 0);
  EXPECT_FALSE(QFile::exists(socket));
}

TEST_F(OutsiderCheck, AnUnreachableEditorIsReported) {
  const CtlRun r = Ctl({QStringLiteral("1"), "PivarelCtl:GetValue Prefs.Layers"});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_TRUE(r.err.contains(QStringLiteral("cannot reach the editor"))) << r.err.toStdString();
}

}  // namespace
}  // namespace plugin_host
