// Several editors share the working folders: only the last one to exit cleans them, and
// the clean-up never reaches outside Temp and Temp/Texture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>

#include "app/instance_lock.h"
#include "app/working_folder_cleanup.h"
#include "app_test_support.h"
#include "storage/folders.h"

namespace app {
namespace {

using apptest::WriteAll;

// A running editor in another process (the test program in its helper mode).
class OtherEditor {
 public:
  explicit OtherEditor(const QString& settings) {
    m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--instance-helper"), settings});
    EXPECT_TRUE(m_process.waitForStarted(10000));
    EXPECT_TRUE(m_process.waitForReadyRead(30000));
    EXPECT_EQ(m_process.readLine().trimmed(), QByteArray("ready"));
  }
  // Exits as the editor does; returns what it did at exit ("kept" or "cleaned N").
  QByteArray Exit() {
    m_process.write("exit\n");
    m_process.closeWriteChannel();
    EXPECT_TRUE(m_process.waitForFinished(30000));
    return m_process.readAll().trimmed();
  }

 private:
  QProcess m_process;
};

TEST(Instances, OnlyTheLastEditorCleansTheWorkingFolders) {
  QTemporaryDir dir;
  const storage::Folders f = storage::FoldersUnder(dir.path());
  ASSERT_TRUE(storage::CreateFolders(f));
  WriteAll(f.work + QStringLiteral("/picture.png"), "p");
  WriteAll(f.workTexture + QStringLiteral("/tex.png"), "t");

  OtherEditor first(f.settings);
  OtherEditor second(f.settings);
  EXPECT_EQ(first.Exit(), QByteArray("kept"));
  EXPECT_TRUE(QFileInfo::exists(f.work + QStringLiteral("/picture.png")));
  EXPECT_EQ(second.Exit(), QByteArray("cleaned 2"));
  EXPECT_FALSE(QFileInfo::exists(f.work + QStringLiteral("/picture.png")));
  EXPECT_FALSE(QFileInfo::exists(f.workTexture + QStringLiteral("/tex.png")));

  // This process as an editor beside another one.
  OtherEditor third(f.settings);
  {
    InstanceLock mine(f.settings);
    ASSERT_TRUE(mine.Held());
    WriteAll(f.work + QStringLiteral("/again.png"), "a");
    EXPECT_EQ(CleanUpIfLastEditor(mine, f), -1);
    EXPECT_TRUE(QFileInfo::exists(f.work + QStringLiteral("/again.png")));
  }
  EXPECT_EQ(third.Exit(), QByteArray("cleaned 1"));
}

TEST(Instances, CleanUpStaysInsideTheWorkingFolders) {
  QTemporaryDir dir;
  const storage::Folders f = storage::FoldersUnder(dir.path());
  const QString outside = dir.filePath(QStringLiteral("outside"));
  WriteAll(outside + QStringLiteral("/keep.txt"), "k");
  WriteAll(f.data + QStringLiteral("/design.pvrl"), "d");
  QDir().mkpath(f.settings);

  // No Temp folder at all: nothing happens (the current folder is the data folder).
  const QString before = QDir::currentPath();
  QDir::setCurrent(f.data);
  EXPECT_EQ(CleanWorkingFolders(f), 0);
  QDir::setCurrent(before);
  EXPECT_TRUE(QFileInfo::exists(f.data + QStringLiteral("/design.pvrl")));

  // Temp as a link to another folder is not followed.
  ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(f.work).constData()), 0);
  EXPECT_EQ(CleanWorkingFolders(f), 0);
  EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
  QFile::remove(f.work);

  // Inside a real Temp: regular files go; links (to files or folders) and sub-folders stay,
  // and so does what they point at.
  QDir().mkpath(f.work + QStringLiteral("/sub"));
  WriteAll(f.work + QStringLiteral("/a.png"), "a");
  WriteAll(f.work + QStringLiteral("/.hidden"), "h");
  WriteAll(f.work + QStringLiteral("/sub/deep.png"), "d");
  ASSERT_EQ(::symlink(QFile::encodeName(outside + QStringLiteral("/keep.txt")).constData(),
                      QFile::encodeName(f.work + QStringLiteral("/link.txt")).constData()),
            0);
  ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(f.workTexture).constData()),
            0);
  EXPECT_EQ(CleanWorkingFolders(f), 2);
  EXPECT_TRUE(QFileInfo::exists(f.work + QStringLiteral("/sub/deep.png")));
  EXPECT_TRUE(QFileInfo(f.work + QStringLiteral("/link.txt")).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
  EXPECT_TRUE(QFileInfo::exists(f.data + QStringLiteral("/design.pvrl")));
}

}  // namespace
}  // namespace app
