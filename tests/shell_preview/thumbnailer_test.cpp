#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "shell_preview/fixtures.h"
#include "shell_preview/thumbnail_scale.h"
#include "support/byte_names.h"
#include "support/file_kinds.h"

using namespace shellpreview;

namespace {

// The exit code (-1 when it did not end by itself within 30 seconds); *err receives what it
// wrote to standard error.
int RunThumbnailer(const QStringList& args, QString* err = nullptr) {
  QProcess p;
  p.start(PIVAREL_THUMBNAILER_PATH, args);
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished();
    return -1;
  }
  if (err) *err = QString::fromLocal8Bit(p.readAllStandardError());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(ThumbnailSize, FitsKeepsAspectAndNeverEnlargesBeyondTwice) {
  const struct {
    int w, h, size;
    QSize expected;
  } cases[] = {
      {400, 100, 128, QSize(128, 32)}, {100, 400, 256, QSize(64, 256)}, {32, 32, 256, QSize(64, 64)},
      {32, 3200, 128, QSize(1, 128)},  {0, 10, 128, QSize()},
  };
  for (const auto& c : cases) EXPECT_EQ(ThumbnailSize(c.w, c.h, c.size), c.expected) << c.w << "x" << c.h;
}

TEST(Thumbnailer, WritesAScaledPngOfTheFirstPreviewKeepingTransparency) {
  QTemporaryDir dir;
  QImage pic(200, 50, QImage::Format_ARGB32);
  pic.fill(Qt::transparent);
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 50; ++y) pic.setPixel(x, y, qRgba(255, 0, 0, 255));
  const QByteArray png = test_support::Encode(pic);
  Write(dir.filePath("d.pvrl"), fixtures::Document({png}));

  ASSERT_EQ(RunThumbnailer({"-s", "128", dir.filePath("d.pvrl"), dir.filePath("d.png")}), 0);
  const QImage thumb(dir.filePath("d.png"));
  ASSERT_EQ(thumb.size(), QSize(128, 32));
  EXPECT_EQ(qAlpha(thumb.pixel(10, 16)), 255);
  EXPECT_EQ(qAlpha(thumb.pixel(120, 16)), 0);
}

TEST(Thumbnailer, SkinFilesToo) {
  QTemporaryDir dir;
  Write(dir.filePath("a.skin"), fixtures::Skin(fixtures::ThumbnailSection(fixtures::Png(20, 10, Qt::green))));
  ASSERT_EQ(RunThumbnailer({"-s", "256", dir.filePath("a.skin"), dir.filePath("a.png")}), 0);
  EXPECT_EQ(QImage(dir.filePath("a.png")).size(), QSize(40, 20));
}

TEST(Thumbnailer, NoPictureMeansFailureAndNoOutput) {
  QTemporaryDir dir;
  Write(dir.filePath("bad.pvrl"), "garbage");
  EXPECT_NE(RunThumbnailer({"-s", "128", dir.filePath("bad.pvrl"), dir.filePath("bad.png")}), 0);
  EXPECT_FALSE(QFile::exists(dir.filePath("bad.png")));
  EXPECT_NE(RunThumbnailer({"-s", "128", dir.filePath("missing.pvrl"), dir.filePath("m.png")}), 0);
  EXPECT_EQ(RunThumbnailer({"-s", "x", "a", "b"}), 2);
}

// File managers pass names as the system has them: names that are not UTF-8 and names
// of every script are read and written; a name too long says so.
TEST(Thumbnailer, NamesAreTheBytesTheSystemGives) {
  QTemporaryDir dir;
  const QByteArray folder = QFile::encodeName(dir.path()) + '/';
  const QByteArray design = fixtures::Document({fixtures::Png(20, 10, Qt::red)});
  for (const QByteArray& name : {QByteArray("x\xff\xfe"), QByteArray("Gr\xc3\xb6\xc3\x9f"
                                                                    "e \xe6\x97\xa5 $%'\"")}) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(test_support::WriteAt(folder + name + ".pvrl", design));
    const test_support::ByteRun r = test_support::RunWithByteArguments(
        PIVAREL_THUMBNAILER_PATH, dir.path(), {"-s", "64", name + ".pvrl", name + "\xfd.png"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(test_support::ExistsAt(folder + name + "\xfd.png"));
  }
  const test_support::ByteRun r = test_support::RunWithByteArguments(
      PIVAREL_THUMBNAILER_PATH, dir.path(), {"-s", "64", QByteArray(300, 'n'), "o.png"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.endsWith(": File name too long\n")) << r.err.toStdString();
  // No temporary file is left behind.
  EXPECT_EQ(QDir(dir.path()).entryList({".pivarel*"}, QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace

namespace {

// Only regular files are read: a FIFO would keep it waiting for a writer, /dev/zero would
// feed it without end.
TEST(Thumbnailer, ReadsOnlyRegularFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(test_support::MakeEntry(test_support::EntryKind::kFifo, dir.filePath("pipe.pvrl")));
  for (const QString& input : {dir.filePath("pipe.pvrl"), QString("/dev/zero"), dir.path()}) {
    SCOPED_TRACE(input.toStdString());
    QString err;
    EXPECT_EQ(RunThumbnailer({"-s", "128", input, dir.filePath("t.png")}, &err), 1);
    EXPECT_TRUE(err.contains("not a regular file")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("t.png")));
  }
}

// The output replaces a regular file or a link (not what the link points to); a folder, a
// FIFO, a socket or a device node under its name is left as it is.
TEST(Thumbnailer, WritesOnlyOverRegularFilesAndLinks) {
  using test_support::EntryKind;
  QTemporaryDir dir;
  Write(dir.filePath("d.pvrl"), fixtures::Document({fixtures::Png(20, 10, Qt::red)}));
  int n = 0;
  for (const EntryKind kind : {EntryKind::kRegular, EntryKind::kSymlink, EntryKind::kFolder, EntryKind::kFifo,
                               EntryKind::kSocket, EntryKind::kDevice}) {
    SCOPED_TRACE(test_support::EntryKindName(kind));
    const QString out = dir.filePath(QString("out%1.png").arg(n++));
    if (!test_support::MakeEntry(kind, out)) {
      ASSERT_EQ(kind, EntryKind::kDevice) << "only a device node may be impossible to make here";
      continue;
    }
    QString err;
    const int code = RunThumbnailer({"-s", "64", dir.filePath("d.pvrl"), out}, &err);
    if (test_support::IsRefusedKind(kind)) {
      EXPECT_EQ(code, 1);
      EXPECT_TRUE(err.contains(out + " is not a regular file")) << err.toStdString();
      EXPECT_EQ(test_support::KindAt(out), kind);
      continue;
    }
    EXPECT_EQ(code, 0) << err.toStdString();
    EXPECT_EQ(test_support::KindAt(out), EntryKind::kRegular);
    EXPECT_EQ(QImage(out).size(), QSize(40, 20));
    if (kind == EntryKind::kSymlink) {
      EXPECT_EQ(test_support::ReadAll(test_support::LinkedFile(out)), "linked");
    }
  }
}

TEST(Thumbnailer, ShowsTheExampleDesignsSavedByTheProgram) {
  QTemporaryDir dir;
  const QString design = QString(PIVAREL_SOURCE_DIR) + "/examples/metal_dial.pvrl";
  ASSERT_TRUE(QFile::exists(design));
  QFile f(design);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray head = f.read(8);
  EXPECT_EQ(head.left(2), QByteArray("PV"));
  EXPECT_EQ(head.mid(6, 2), QByteArray("\x1a\x0a", 2));

  ASSERT_EQ(RunThumbnailer({"-s", "128", design, dir.filePath("t.png")}), 0);
  const QImage thumb(dir.filePath("t.png"));
  ASSERT_FALSE(thumb.isNull());
  EXPECT_LE(thumb.width(), 128);
  EXPECT_LE(thumb.height(), 128);
  EXPECT_TRUE(thumb.width() == 128 || thumb.height() == 128);

  // Only the preview picture is read: a design whose text was cut short still shows.
  Write(dir.filePath("cut.pvrl"), test_support::ReadAll(design).chopped(500));
  ASSERT_EQ(RunThumbnailer({"-s", "128", dir.filePath("cut.pvrl"), dir.filePath("c.png")}), 0);
  EXPECT_EQ(QImage(dir.filePath("c.png")), thumb);
}

}  // namespace
