#include "plugin_host/plugin_scan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "plugin_fixture.h"
#include "plugin_host/plugin_folders.h"
#include "qt_print.h"

namespace plugin_host {
namespace {

using testing::WriteFile;

QString Describe(const PluginEntry& e) {
  return QStringLiteral("%1|%2|%3").arg(e.interpreter).arg(e.baseName, e.extension);
}

QString Describe(const PluginMenuItem& m) {
  return m.separator ? QStringLiteral("--") : QStringLiteral("%1 %2").arg(m.command).arg(m.text);
}

TEST(PluginScan, FixtureFolder) {
  QTemporaryDir dir;
  const QString d = dir.path() + u'/';
  ASSERT_TRUE(WriteFile(d + "Posarium", "#!/bin/true\n", 0755));
  ASSERT_TRUE(WriteFile(d + "Axiswap", "#!/bin/true\n", 0755));
  ASSERT_TRUE(WriteFile(d + "TOOL.EXE", "#!/bin/true\n", 0755));  // a program in capitals
  ASSERT_TRUE(WriteFile(d + "lazy.exe", "", 0644));   // not executable: no program (a ".exe" row lists it)
  ASSERT_TRUE(WriteFile(d + "README", "", 0644));     // no "." but not executable
  ASSERT_TRUE(WriteFile(d + "notes.txt", "", 0755));  // executable, with another extension
  ASSERT_TRUE(QDir(dir.path()).mkdir("Folder"));      // folders are never listed
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.py"));
  ASSERT_TRUE(WriteFile(d + "tool.py", "", 0644));  // scripts need no execute bit
  ASSERT_TRUE(WriteFile(d + "Other.PY", "", 0644));
  ASSERT_TRUE(WriteFile(d + "run.sh", "", 0644));

  InterpreterTable rows = DefaultInterpreters();
  rows[1] = {QString(), QStringLiteral("/bin/sh"), false};  // no extension: skipped
  rows[2] = {QStringLiteral(".exe"), QStringLiteral("wine-like"), false};
  rows[3] = {QStringLiteral(".sh"), QStringLiteral("/bin/sh"), true};
  const std::vector<PluginEntry> entries = ScanPlugins(dir.path(), rows);

  QStringList got;
  for (const PluginEntry& e : entries) got << Describe(e);
  EXPECT_EQ(got, (QStringList{"-1|Axiswap|", "-1|Posarium|", "-1|TOOL|.EXE", "0|Other|.PY", "0|tool|.py",
                              "2|TOOL|.EXE", "2|lazy|.exe", "3|run|.sh"}));
  // Listed twice, started as a program both times.
  EXPECT_TRUE(entries[2].IsProgram());
  EXPECT_TRUE(entries[5].IsProgram());
  EXPECT_FALSE(entries[7].IsProgram());

  QStringList menu;
  for (const PluginMenuItem& m : BuildPluginMenu(entries)) menu << Describe(m);
  EXPECT_EQ(menu, (QStringList{"10000 Axiswap", "10001 Posarium", "10002 TOOL", "--", "10003 Other",
                               "10004 tool", "--", "10005 TOOL", "10006 lazy", "--", "10007 run"}));
}

TEST(PluginScan, AtMostSixtyFourEntries) {
  QTemporaryDir dir;
  for (int i = 0; i < 65; ++i)
    ASSERT_TRUE(WriteFile(dir.path() + QStringLiteral("/s%1.py").arg(i, 2, 10, QLatin1Char('0')), "", 0644));
  const std::vector<PluginEntry> entries = ScanPlugins(dir.path(), DefaultInterpreters());
  ASSERT_EQ(entries.size(), 64u);
  EXPECT_EQ(entries.back().baseName, QStringLiteral("s63"));
  const std::vector<PluginMenuItem> menu = BuildPluginMenu(entries);
  EXPECT_TRUE(menu.front().separator);  // no programs: the menu begins with a separator
  EXPECT_EQ(menu.back().command, 10063);
}

TEST(PluginScan, MissingFolderGivesNoEntries) {
  EXPECT_TRUE(ScanPlugins(QStringLiteral("/nonexistent/Plugins"), DefaultInterpreters()).empty());
  EXPECT_TRUE(BuildPluginMenu({}).empty());
}

TEST(PluginFolders, BesideTheProgramElseUnderTheTree) {
  QTemporaryDir root;
  const QString bin = root.path() + QStringLiteral("/bin");
  ASSERT_TRUE(QDir().mkpath(bin));
  EXPECT_EQ(FindPluginsFolder(bin), bin + QStringLiteral("/Plugins"));  // none: the first candidate
  EXPECT_EQ(FindPythonModuleFolder(bin), QString());
  ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/lib/pivarel/Plugins")));
  EXPECT_EQ(FindPluginsFolder(bin), root.path() + QStringLiteral("/lib/pivarel/Plugins"));
  // The module in a versioned folder (a per-user install), then in Debian's own.
  ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/lib/python3.11/dist-packages")));
  EXPECT_EQ(FindPythonModuleFolder(bin), QString()) << "a folder without the module";
  ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/lib/python3.11/site-packages/pivarelctl")));
  EXPECT_EQ(FindPythonModuleFolder(bin), root.path() + QStringLiteral("/lib/python3.11/site-packages"));
  ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/lib/python3/dist-packages/pivarelctl")));
  EXPECT_EQ(FindPythonModuleFolder(bin), root.path() + QStringLiteral("/lib/python3/dist-packages"));
  ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/Plugins")));
  EXPECT_EQ(FindPluginsFolder(bin), bin + QStringLiteral("/Plugins"));
}

}  // namespace
}  // namespace plugin_host
