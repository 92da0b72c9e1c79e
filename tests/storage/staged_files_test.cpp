#include "storage/staged_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/file_bytes.h"

namespace storage {
namespace {

TEST(StagedFiles, FilesAppearTogetherOnlyWhenCommitted) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a.bin")), b = dir.filePath(QStringLiteral("b.bin"));
  ASSERT_TRUE(test_support::WriteAll(a, "old a"));
  {
    StagedFiles files;
    const int fa = files.Add(a), fb = files.Add(b);
    ASSERT_GE(fa, 0);
    ASSERT_GE(fb, 0);
    ASSERT_TRUE(files.Append(fa, "....-tail", 9));
    ASSERT_TRUE(files.Overwrite(fa, 0, "head", 4));  // a length patched in once known
    ASSERT_TRUE(files.Append(fb, "bee", 3));
    EXPECT_EQ(files.Size(fa), 9);
    ASSERT_TRUE(files.Close(fb));
    // Nothing is in place before the commit.
    EXPECT_EQ(test_support::ReadAll(a), QByteArray("old a"));
    EXPECT_FALSE(QFile::exists(b));
    ASSERT_TRUE(files.Commit());
  }
  EXPECT_EQ(test_support::ReadAll(a), QByteArray("head-tail"));
  EXPECT_EQ(test_support::ReadAll(b), QByteArray("bee"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(StagedFiles, AnUncommittedSetLeavesNoTraceAndAFailureNamesItsFile) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a.bin"));
  {
    StagedFiles files;
    ASSERT_GE(files.Add(a), 0);
    ASSERT_TRUE(files.Append(0, "x", 1));
    EXPECT_EQ(files.Add(dir.filePath(QStringLiteral("no/such/folder.bin"))), -1);
    EXPECT_TRUE(files.Error().startsWith(dir.filePath(QStringLiteral("no/such/folder.bin")) + u':'))
        << files.Error().toStdString();
    EXPECT_FALSE(files.Commit());
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace storage
