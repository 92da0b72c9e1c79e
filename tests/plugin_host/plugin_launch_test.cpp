#include "plugin_host/plugin_launch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/undo_ring.h"
#include "live_host.h"
#include "plugin_fixture.h"
#include "qt_print.h"

namespace plugin_host {
namespace {

using testing::LiveHost;
using testing::ServeUntil;
using testing::WriteFile;

TEST(PluginLaunch, ArgumentVectors) {
  InterpreterTable rows = DefaultInterpreters();
  rows[3] = {QStringLiteral(".lua"), QStringLiteral("/usr/bin/lua"), true};
  rows[4] = {QStringLiteral(".exe"), QStringLiteral("ignored"), false};
  const QString dir = QStringLiteral("/opt/p/Plugins");
  const QString module = QStringLiteral("/opt/p/lib/python3/dist-packages");
  struct Case {
    PluginEntry entry;
    QStringList argv;
    bool console;
    QString pythonPath;
  } cases[] = {
      {{kProgramPlugin, QStringLiteral("Posarium"), QString()}, {dir + "/Posarium", "4242"}, true, QString()},
      {{4, QStringLiteral("Tool"), QStringLiteral(".EXE")}, {dir + "/Tool.EXE", "4242"}, true, QString()},
      {{0, QStringLiteral("Mirror X"), QStringLiteral(".py")},
       {"python3", dir + "/Mirror X.py", "4242"},
       false,
       module},
      {{3, QStringLiteral("t"), QStringLiteral(".lua")},
       {"/usr/bin/lua", dir + "/t.lua", "4242"},
       true,
       module},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.FileName().toStdString());
    const LaunchPlan plan = PlanLaunch(c.entry, dir, rows, QStringLiteral("4242"), module);
    EXPECT_EQ(plan.argv, c.argv);
    EXPECT_EQ(plan.console, c.console);
    EXPECT_EQ(plan.pythonPath, c.pythonPath);
  }
}

// Records what it was started with into <its own path>.json.
const char kRecorder[] = R"(#!/usr/bin/env python3
import json, os, sys
fds = {}
for fd in range(256):
    try:
        fds[str(fd)] = os.readlink("/proc/self/fd/%d" % fd)
    except OSError:
        pass
with open(sys.argv[0] + ".json", "w") as out:
    json.dump({"argv": sys.argv[1:], "cwd": os.getcwd(), "fds": fds,
               "pythonpath": os.environ.get("PYTHONPATH", "")}, out)
)";

QString OwnFd(int fd) {
  char target[4096];
  const ssize_t n =
      ::readlink(QStringLiteral("/proc/self/fd/%1").arg(fd).toLatin1().constData(), target, sizeof(target));
  return n > 0 ? QString::fromLocal8Bit(target, n) : QString();
}

TEST(PluginLaunch, StartsFromAnArgumentVectorWithNothingOfTheEditor) {
  if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
    GTEST_SKIP() << "python3 not found";
  QTemporaryDir dir;
  const QString plugins = dir.path() + QStringLiteral("/Plugins");
  const QString tools = dir.path() + QStringLiteral("/tools");
  const QString cwd = dir.path() + QStringLiteral("/current folder");
  ASSERT_TRUE(QDir().mkpath(plugins) && QDir().mkpath(tools) && QDir().mkpath(cwd));
  ASSERT_TRUE(WriteFile(plugins + "/Recorder", kRecorder, 0755));   // a program
  ASSERT_TRUE(WriteFile(tools + "/interp", kRecorder, 0755));       // a fake interpreter
  ASSERT_TRUE(WriteFile(tools + "/loud-interp", kRecorder, 0755));  // the same with a console
  ASSERT_TRUE(WriteFile(plugins + "/a script.rec", "", 0644));
  ASSERT_TRUE(WriteFile(plugins + "/b script.loud", "", 0644));
  // A descriptor the editor holds without close-on-exec must not reach the plug-in.
  const QString marker = dir.path() + QStringLiteral("/editor-only");
  const int leaky = ::open(QFile::encodeName(marker).constData(), O_CREAT | O_RDWR, 0600);
  ASSERT_GE(leaky, 0);

  PluginSettings settings;
  settings.pluginsFolder = plugins;
  settings.pythonModuleFolder = dir.path() + QStringLiteral("/module");
  settings.interpreters[1] = {QStringLiteral(".rec"), tools + "/interp", false};
  settings.interpreters[2] = {QStringLiteral(".loud"), tools + "/loud-interp", true};
  LiveHost live(settings);
  ASSERT_TRUE(live.started);
  PluginHost& host = live.session.Plugins();
  ASSERT_EQ(host.Entries().size(), 3u);  // Recorder, "a script", "b script"
  const QString handle = QString::number(::getpid());
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(cwd));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(host.Launch(kPluginCommandBase + i));
  QDir::setCurrent(before);
  EXPECT_EQ(live.session.Runs().OpenRuns(), 3);
  ASSERT_TRUE(ServeUntil([&] { return live.session.Runs().OpenRuns() == 0; }));
  ::close(leaky);

  struct Expected {
    QString record;
    QStringList argv;
    QString out;  // where standard output went
  } expected[] = {
      {plugins + "/Recorder.json", {handle}, OwnFd(1)},
      {tools + "/interp.json", {plugins + "/a script.rec", handle}, QStringLiteral("/dev/null")},
      {tools + "/loud-interp.json", {plugins + "/b script.loud", handle}, OwnFd(1)},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.record.toStdString());
    const QJsonObject r = QJsonDocument::fromJson(testing::ReadAll(e.record)).object();
    ASSERT_FALSE(r.isEmpty());
    QStringList argv;
    for (const QJsonValue& v : r["argv"].toArray()) argv << v.toString();
    EXPECT_EQ(argv, e.argv);
    EXPECT_EQ(r["cwd"].toString(), cwd);
    const QJsonObject fds = r["fds"].toObject();
    EXPECT_EQ(fds["0"].toString(), QStringLiteral("/dev/null"));
    EXPECT_EQ(fds["1"].toString(), e.out);
    for (auto it = fds.begin(); it != fds.end(); ++it) {
      EXPECT_NE(it.value().toString(), marker) << "descriptor " << it.key().toStdString();
      EXPECT_FALSE(it.value().toString().startsWith(QStringLiteral("socket:"))) << it.key().toStdString();
    }
    const bool script = e.argv.size() == 2;
    EXPECT_EQ(r["pythonpath"].toString().startsWith(settings.pythonModuleFolder), script);
  }
}

TEST(PluginLaunch, FailedStartsAreReportedAndEndTheirRun) {
  QTemporaryDir dir;
  const QString plugins = dir.path() + QStringLiteral("/Plugins");
  ASSERT_TRUE(QDir().mkpath(plugins));
  ASSERT_TRUE(WriteFile(plugins + "/tool.py", "", 0644));
  ASSERT_TRUE(WriteFile(plugins + "/Gone", "#!/bin/true\n", 0755));
  ASSERT_TRUE(WriteFile(dir.path() + "/plain", "#!/bin/true\n", 0644));
  ASSERT_TRUE(WriteFile(dir.path() + "/garbage", QByteArray("\x01\x02\x03 not a program"), 0755));
  const QString missingFolder = dir.path() + QStringLiteral("/no folder/python3");
  struct Case {
    QString command;
    QString message;
  } cases[] = {
      {QStringLiteral("no-such-interpreter-pvl"),
       QStringLiteral("File \"no-such-interpreter-pvl\" Not found.")},
      {missingFolder, "Path \"" + missingFolder + "\" Not found."},
      {dir.path() + "/plain", "\"" + dir.path() + "/plain\" Access denied."},
      {dir.path() + "/garbage", "\"" + dir.path() + "/garbage\" Bad format."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.toStdString());
    PluginSettings settings;
    settings.pluginsFolder = plugins;
    settings.interpreters[0].command = c.command;
    LiveHost live(settings);
    ASSERT_EQ(live.session.Plugins().Entries().size(), 2u);  // Gone, tool
    EXPECT_FALSE(live.session.Plugins().Launch(kPluginCommandBase + 1));
    EXPECT_EQ(live.host.Prompt().messages, QStringList{c.message});
    EXPECT_EQ(live.session.Runs().OpenRuns(), 0);
    EXPECT_FALSE(live.host.Doc().Undo().ScopeOpen());
    // A program that cannot be started fails silently.
    ASSERT_TRUE(QFile::remove(plugins + "/Gone") || !QFile::exists(plugins + "/Gone"));
    live.host.Prompt().messages.clear();
    EXPECT_FALSE(live.session.Plugins().Launch(kPluginCommandBase));
    EXPECT_TRUE(live.host.Prompt().messages.isEmpty());
    EXPECT_FALSE(live.host.Doc().Undo().ScopeOpen());
    EXPECT_FALSE(live.session.Plugins().Launch(kPluginCommandBase + 2));  // no such entry
    ASSERT_TRUE(WriteFile(plugins + "/Gone", "#!/bin/true\n", 0755));
  }
}

}  // namespace
}  // namespace plugin_host
