// The thumbnailer entry and the MIME package that desktop file managers read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "shell_preview/fixtures.h"
#include "support/file_bytes.h"

using namespace Qt::StringLiterals;

namespace {

using test_support::ReadAll;

TEST(DesktopFiles, ThumbnailerEntryRunsTheThumbnailerWithSizeInputAndOutput) {
  const QByteArray entry = ReadAll(QString(PIVAREL_SOURCE_DIR) + "/shell_preview/data/pivarel.thumbnailer");
  EXPECT_TRUE(entry.startsWith("[Thumbnailer Entry]\n"));
  EXPECT_TRUE(entry.contains("\nTryExec=pivarel-thumbnailer\n"));
  EXPECT_TRUE(entry.contains("\nExec=pivarel-thumbnailer -s %s %i %o\n"));
  EXPECT_TRUE(entry.contains("application/x-pivarel;"));
}

// The MIME package compiled into a database of its own under dir/mime.
void CompileMimePackage(const QTemporaryDir& dir, const QString& tool) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("mime/packages"));
  ASSERT_TRUE(QFile::copy(QString(PIVAREL_SOURCE_DIR) + "/shell_preview/data/pivarel.xml",
                          dir.filePath("mime/packages/pivarel.xml")));
  QProcess p;
  p.start(tool, {dir.filePath("mime")});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST(DesktopFiles, MimePackageCompilesWithTheDocumentMagic) {
  const QString tool = QStandardPaths::findExecutable("update-mime-database");
  if (tool.isEmpty()) GTEST_SKIP() << "update-mime-database is not installed";
  QTemporaryDir dir;
  CompileMimePackage(dir, tool);

  const QByteArray magic = ReadAll(dir.filePath("mime/magic"));
  EXPECT_TRUE(
      magic.contains("[80:application/x-pivarel]\n>0=\0\x02PV\n1>6=\0\x0a\x1a\x0a\0\0\0\x0dIHDR"_qba));
  const QByteArray globs = ReadAll(dir.filePath("mime/globs2"));
  EXPECT_TRUE(globs.contains("application/x-pivarel:*.pvrl"));
  // Skin files are typed by their header alone.
  EXPECT_FALSE(globs.contains("application/x-pivarel-skin"));
  EXPECT_TRUE(magic.contains("[50:application/x-pivarel-skin]"));
}

// As a desktop asks: ours by the header whatever the name, another program's INI-style
// ".skin" is not ours.
TEST(DesktopFiles, SkinFilesAreTypedByContent) {
  const QString compiler = QStandardPaths::findExecutable("update-mime-database");
  const QString query = QStandardPaths::findExecutable("xdg-mime");
  if (compiler.isEmpty() || query.isEmpty())
    GTEST_SKIP() << "update-mime-database or xdg-mime is not installed";
  if (QStandardPaths::findExecutable("gio").isEmpty())
    GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
  QTemporaryDir dir;
  CompileMimePackage(dir, compiler);
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  const QByteArray ours = fixtures::Skin({"Name=x"});
  write("ours.skin", ours);
  write("ours-renamed.dat", ours);
  write("foreign.skin", "[Skin]\r\nName=Dark\r\nAuthor=someone\r\n");
  QString systemDirs = qEnvironmentVariable("XDG_DATA_DIRS");
  if (systemDirs.isEmpty()) systemDirs = "/usr/local/share:/usr/share";  // the standard's default
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CURRENT_DESKTOP", "GNOME");  // xdg-mime then asks gio, which reads the database
  env.insert("XDG_DATA_HOME", dir.filePath("home"));
  env.insert("XDG_DATA_DIRS", dir.path() + ":" + systemDirs);
  const struct {
    const char* file;
    bool ours;
  } cases[] = {{"ours.skin", true}, {"ours-renamed.dat", true}, {"foreign.skin", false}};
  for (const auto& c : cases) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(query, {"query", "filetype", dir.filePath(c.file)});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString type = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    EXPECT_EQ(type == "application/x-pivarel-skin", c.ours) << c.file << ": " << type.toStdString();
    EXPECT_FALSE(type.isEmpty()) << c.file;
  }
}

}  // namespace
