// pivarel-render --list-dependencies: what a build tool must watch to re-render a design.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Listed {
  int code = -1;
  QStringList lines;
};

Listed ListDependencies(const QString& folder, const QStringList& designs) {
  QProcess p;
  p.setWorkingDirectory(folder);
  p.start(PIVAREL_RENDER_EXE, QStringList{"--list-dependencies"} + designs);
  Listed r;
  if (!p.waitForFinished(120000)) return r;
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  return r;
}

void WriteText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(text);
}

void WritePicture(const QString& path) {
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(0xff336699u);
  ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// The shipped texture that pivarel-render beside the build's share folder finds.
QString ShippedTexture(const char* file) {
  return QDir::cleanPath(QString(PIVAREL_BINARY_DIR "/share/pivarel/Texture/") + file);
}

struct Case {
  const char* what;
  QByteArray layers;     // the design's layer sections, after a one-layer-per-section Prefs
  QStringList pictures;  // files made beside the design first
  QStringList expected;  // beside the design, except absolute paths
};

TEST(ListDependencies, NamesTheDesignItsNamedPicturesAndItsLibraryTextures) {
  const std::vector<Case> cases = {
      {"a procedural layer reads nothing but the design", "[Layer1]\nPrimitive=CircleFill\n", {}, {"d.pvrl"}},
      {"a picture named beside the design",
       "[Layer1]\nPrimitive=Image\nPrimFile=pic.png\n",
       {"pic.png"},
       {"d.pvrl", "pic.png"}},
      {"a picture in a folder, named with backslashes",
       "[Layer1]\nPrimitive=Image\nPrimFile=art\\pic.png\n",
       {"art/pic.png"},
       {"d.pvrl", "art/pic.png"}},
      {"a missing picture is left out, so a build does not re-render every time",
       "[Layer1]\nPrimitive=Image\nPrimFile=gone.png\n",
       {},
       {"d.pvrl"}},
      {"every existing file of a numbered series, a gap skipped",
       "[Layer1]\nPrimitive=Image\nPrimFile=f08.png\nPrimAlign=2\nPrimFrames=4\n",
       {"f08.png", "f09.png", "f11.png", "f12.png"},
       {"d.pvrl", "f08.png", "f09.png", "f11.png"}},
      {"a library texture with a depth, named once for two layers",
       "[Layer1]\nPrimitive=CircleFill\nPrimTextureFile=Carbon\nPrimTexture=40\n"
       "[Layer2]\nPrimitive=RectFill\nPrimTextureFile=Carbon\nPrimTexture=20\n",
       {},
       {"d.pvrl", ShippedTexture("Carbon.png")}},
      {"a texture of depth 0 is never sampled",
       "[Layer1]\nPrimitive=CircleFill\nPrimTextureFile=Carbon\nPrimTexture=0\n",
       {},
       {"d.pvrl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& picture : c.pictures) {
      ASSERT_TRUE(QDir(dir.path()).mkpath(QFileInfo(picture).path()));
      WritePicture(dir.filePath(picture));
    }
    const int layerCount = static_cast<int>(c.layers.count("[Layer"));
    WriteText(dir.filePath("d.pvrl"),
              "[Prefs]\nLayers=" + QByteArray::number(layerCount) + "\nRenderFrames=2\n" + c.layers);
    QStringList expected;
    for (const QString& e : c.expected) expected.append(QDir::isAbsolutePath(e) ? e : dir.filePath(e));
    const Listed r = ListDependencies(dir.path(), {"d.pvrl"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.lines, expected);
  }
}

TEST(ListDependencies, AnEmbeddedPictureTravelsInTheDesignAndABadDesignFails) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The layer names pic.png, which exists, but the design carries its own copy.
  WritePicture(dir.filePath("pic.png"));
  QFile picture(dir.filePath("pic.png"));
  ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
  const QByteArray bytes = picture.readAll();
  QByteArray blob;
  for (qsizetype at = 0, line = 0; at < bytes.size(); at += 256, ++line)
    blob += "ImgBmp" + QByteArray::number(line) + '=' + bytes.mid(at, 256).toHex() + '\n';
  const QString design = dir.filePath("d.pvrl");
  WriteText(design, "[Prefs]\nLayers=1\n[Layer1]\nPrimitive=Image\nPrimFile=pic.png\n" + blob);
  EXPECT_EQ(ListDependencies(dir.path(), {"d.pvrl"}).lines, QStringList{design});

  WriteText(dir.filePath("not_a_design.pvrl"), "just text\n");
  const Listed bad = ListDependencies(dir.path(), {"not_a_design.pvrl"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_TRUE(bad.lines.isEmpty());
}

}  // namespace
