// The thumbnailer entry and the MIME package that desktop file managers read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DesktopFiles, ThumbnailerEntryRunsTheThumbnailerWithSizeInputAndOutput) {
  const QByteArray entry = ReadFile(QString(PIVAREL_SOURCE_DIR) + "/shell_preview/data/pivarel.thumbnailer");
  EXPECT_TRUE(entry.startsWith("[Thumbnailer Entry]\n"));
  EXPECT_TRUE(entry.contains("\nTryExec=pivarel-thumbnailer\n"));
  EXPECT_TRUE(entry.contains("\nExec=pivarel-thumbnailer -s %s %i %o\n"));
  EXPECT_TRUE(entry.contains("application/x-pivarel;"));
}

TEST(DesktopFiles, MimePackageCompilesWithTheDocumentMagic) {
  const QString tool = QStandardPaths::findExecutable("update-mime-database");
  if (tool.isEmpty()) GTEST_SKIP() << "update-mime-database is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("mime/packages"));
  ASSERT_TRUE(QFile::copy(QString(PIVAREL_SOURCE_DIR) + "/shell_preview/data/pivarel.xml",
                          dir.filePath("mime/packages/pivarel.xml")));
  QProcess p;
  p.start(tool, {dir.filePath("mime")});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

  const QByteArray magic = ReadFile(dir.filePath("mime/magic"));
  EXPECT_TRUE(
      magic.contains("[80:application/x-pivarel]\n>0=\0\x02PV\n1>6=\0\x0a\x1a\x0a\0\0\0\x0dIHDR"_qba));
  const QByteArray globs = ReadFile(dir.filePath("mime/globs2"));
  EXPECT_TRUE(globs.contains("application/x-pivarel:*.pvrl"));
  EXPECT_TRUE(globs.contains("application/x-pivarel-skin:*.skin"));
}

}  // namespace
