// Finding the HTML help from the program's folder, in a build tree and under a prefix.
#include "storage/help_location.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void MakeFile(const QString& path) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(HelpLocation, FindsTheIndexBesideTheProgramOrUnderAParentsShareFolder) {
  struct Case {
    const char* what;
    QStringList files;  // made in a fresh folder
    const char* program;
    const char* expected;  // empty: not found
  };
  const std::vector<Case> cases = {
      {"installed: prefix/bin and prefix/share",
       {"share/pivarel/help/index.html"},
       "bin",
       "share/pivarel/help/index.html"},
      {"a help folder beside the program wins",
       {"bin/help/index.html", "share/pivarel/help/index.html"},
       "bin",
       "bin/help/index.html"},
      {"a test program deeper in the build tree",
       {"share/pivarel/help/index.html"},
       "tests/storage",
       "share/pivarel/help/index.html"},
      {"a help folder without its index is no help", {"share/pivarel/help/style.css"}, "bin", ""},
      {"nothing there", {}, "bin", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& file : c.files) MakeFile(dir.filePath(file));
    ASSERT_TRUE(QDir(dir.path()).mkpath(c.program));
    const QString expected = *c.expected ? dir.filePath(c.expected) : QString();
    EXPECT_EQ(storage::FindHelpIndex(dir.filePath(c.program)), expected);
  }
}

TEST(HelpLocation, TheBuildTreeHasItsCopyOfTheHelp) {
  EXPECT_EQ(storage::FindHelpIndex(PIVAREL_BINARY_DIR "/bin"),
            QDir::cleanPath(PIVAREL_BINARY_DIR "/share/pivarel/help/index.html"));
}

}  // namespace
