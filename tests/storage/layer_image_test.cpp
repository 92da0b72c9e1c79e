#include "storage/layer_image.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/document.h"
#include "storage/image_test_support.h"

namespace {

// A picture w x h whose pixel (x, y) is 0xFF000000 | y << 8 | x (alpha `alpha` when given).
QImage Gradient(int w, int h, int alpha = -1) {
  QImage image(w, h, alpha < 0 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, (static_cast<uint32_t>(alpha < 0 ? 255 : alpha) << 24) | (y << 8) | x);
  return image;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class LayerImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.ClearLayers();
    layer = doc.AppendLayer();
    ASSERT_NE(layer, nullptr);
    layer->Primitive = core::kPrimImage;
  }
  QString Save(const QString& name, const QImage& image) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }

  QTemporaryDir dir;
  core::Document doc;
  core::Layer* layer = nullptr;
};

TEST_F(LayerImageTest, StripsGiveTheFrameSize) {
  const struct {
    const char* name;
    int align, frames, w, h, frameW, frameH;
  } cases[] = {
      {"single", 0, 1, 20, 30, 20, 30},
      {"vertical", 0, 10, 32, 320, 32, 32},
      {"horizontal", 1, 10, 320, 32, 32, 32},
      {"vertical, remainder dropped", 0, 3, 4, 10, 4, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layer->PrimAlign = c.align;
    layer->PrimFrames = c.frames;
    ASSERT_TRUE(storage::LoadLayerImage(*layer, Save("strip.png", Gradient(c.w, c.h))));
    EXPECT_EQ(layer->ImageSurface.width, c.w);
    EXPECT_EQ(layer->ImageSurface.height, c.h);
    EXPECT_EQ(layer->ImageSurface.At(c.w - 1, c.h - 1), 0xFF000000u | ((c.h - 1) << 8) | (c.w - 1));
    EXPECT_EQ(layer->SourceWidth, c.frameW);
    EXPECT_EQ(layer->SourceHeight, c.frameH);
    EXPECT_EQ(layer->PictureFrameWidth, c.frameW);
    EXPECT_EQ(layer->PictureFrameHeight, c.frameH);
    EXPECT_EQ(layer->SourceBitmap.width, c.frameW);
    EXPECT_EQ(layer->SourceBitmap.height, c.frameH);
    EXPECT_EQ(layer->StripBitmap.width, doc.prefs.WorkStripWidth);
    EXPECT_EQ(layer->StripBitmap.height, doc.prefs.WorkStripHeight);
    EXPECT_EQ(layer->Enable, 1);
  }
}

TEST_F(LayerImageTest, PictureWithoutAlphaSwitchesFileAlphaToFirstPixel) {
  const struct {
    const char* name;
    bool alpha;
    int transparentBefore, transparentAfter;
  } cases[] = {
      {"opaque, file alpha", false, 0, 2},
      {"opaque, opaque", false, 1, 1},
      {"alpha, file alpha", true, 0, 0},
      {"alpha, first pixel", true, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layer->Transparent = c.transparentBefore;
    ASSERT_TRUE(storage::LoadLayerImage(*layer, Save("p.png", Gradient(2, 2, c.alpha ? 128 : -1))));
    EXPECT_EQ(layer->ImageHasAlpha, c.alpha ? 1 : 0);
    EXPECT_EQ(layer->Transparent, c.transparentAfter);
  }
}

TEST_F(LayerImageTest, PixelsStayStraightWithColourUnderHoles) {
  const std::vector<uint32_t> pixels = {0x00FF8040u, 0x80FF8040u, 0x01102030u, 0xFFFFFFFFu};
  QImage image(2, 2, QImage::Format_ARGB32);
  for (int i = 0; i < 4; ++i) image.setPixel(i % 2, i / 2, pixels[i]);
  ASSERT_TRUE(storage::LoadLayerImage(*layer, Save("holes.png", image)));
  EXPECT_EQ(layer->ImageSurface.pixels, pixels);
}

TEST_F(LayerImageTest, BmpExtensionKeepsFourthByteAsAlpha) {
  const std::vector<uint32_t> pixels = {0x00112233u, 0x80445566u};
  const QByteArray bmp = imagetest::Bmp32(2, 1, pixels);
  WriteBytes(dir.filePath("a.BMP"), bmp);
  WriteBytes(dir.filePath("a.png"), bmp);  // same bytes, general decoder: opaque

  ASSERT_TRUE(storage::LoadLayerImage(*layer, dir.filePath("a.BMP")));
  EXPECT_EQ(layer->ImageSurface.pixels, pixels);
  EXPECT_EQ(layer->ImageHasAlpha, 1);

  ASSERT_TRUE(storage::LoadLayerImage(*layer, dir.filePath("a.png")));
  EXPECT_EQ(layer->ImageSurface.pixels, (std::vector<uint32_t>{0xFF112233u, 0xFF445566u}));
  EXPECT_EQ(layer->ImageHasAlpha, 0);
}

TEST_F(LayerImageTest, NumberedSeriesIsStackedVertically) {
  // frame009, frame010, frame011: each 3 x 2, filled with a colour of its own.
  const uint32_t colours[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
  for (int i = 0; i < 3; ++i) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(colours[i]);
    Save(QString("frame%1.png").arg(9 + i, 3, 10, QLatin1Char('0')), image);
  }
  layer->PrimAlign = 2;
  layer->PrimFrames = 3;
  layer->PrimFile = dir.filePath("frame009.png");
  ASSERT_TRUE(storage::LoadLayerImage(*layer, layer->PrimFile));
  ASSERT_EQ(layer->ImageSurface.width, 3);
  ASSERT_EQ(layer->ImageSurface.height, 6);
  for (int y = 0; y < 6; ++y) EXPECT_EQ(layer->ImageSurface.At(2, y), colours[y / 2]) << y;
  EXPECT_EQ(layer->SourceWidth, 3);
  EXPECT_EQ(layer->SourceHeight, 2);

  // A missing file leaves its frame empty: black in an opaque series.
  layer->PrimFrames = 4;
  ASSERT_TRUE(storage::LoadLayerImage(*layer, layer->PrimFile));
  EXPECT_EQ(layer->ImageSurface.height, 8);
  EXPECT_EQ(layer->ImageSurface.At(0, 7), 0xFF000000u);

  // A parenthesised name is the picture kept with the document: one file, all frames.
  layer->PrimFrames = 2;
  layer->PrimFile = "(frame009.png)";
  ASSERT_TRUE(storage::LoadLayerImage(*layer, dir.filePath("frame009.png")));
  EXPECT_EQ(layer->ImageSurface.height, 2);
  EXPECT_EQ(layer->SourceHeight, 1);
}

TEST_F(LayerImageTest, SeriesStopsLookingAfterAThousandMissingNamesInARow) {
  // p0000 and p0500 are found across a gap; after the 1000 missing names p0501..p1500
  // the series has ended, so p1501 is not looked for and its frame stays empty.
  QImage one(1, 1, QImage::Format_RGB32);
  one.fill(0xFF102030u);
  for (const char* name : {"p0000.png", "p0500.png", "p1501.png"}) Save(name, one);
  layer->PrimAlign = 2;
  layer->PrimFrames = 1600;
  ASSERT_TRUE(storage::LoadLayerImage(*layer, dir.filePath("p0000.png")));
  ASSERT_EQ(layer->ImageSurface.height, 1600);
  EXPECT_EQ(layer->ImageSurface.At(0, 0), 0xFF102030u);
  EXPECT_EQ(layer->ImageSurface.At(0, 500), 0xFF102030u);
  EXPECT_EQ(layer->ImageSurface.At(0, 1501), 0xFF000000u);
}

TEST_F(LayerImageTest, SeriesWithAlphaKeepsItAndLeavesMissingFramesTransparent) {
  Save("s1.png", Gradient(2, 1, 100));
  layer->PrimAlign = 2;
  layer->PrimFrames = 2;
  ASSERT_TRUE(storage::LoadLayerImage(*layer, dir.filePath("s1.png")));
  EXPECT_EQ(layer->ImageHasAlpha, 1);
  EXPECT_EQ(layer->ImageSurface.At(1, 0), 0x64000001u);
  EXPECT_EQ(layer->ImageSurface.At(1, 1), 0u);
}

TEST_F(LayerImageTest, BackslashSeparatorsAreAccepted) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  Save("sub/p.png", Gradient(2, 2));
  QString path = dir.filePath("sub/p.png");
  path.replace('/', '\\');
  EXPECT_TRUE(storage::LoadLayerImage(*layer, path));
  EXPECT_EQ(layer->ImageSurface.width, 2);
}

TEST_F(LayerImageTest, FailedLoadLeavesTheLayerExactlyAsItWas) {
  layer->Transparent = 0;
  ASSERT_TRUE(storage::LoadLayerImage(*layer, Save("good.png", Gradient(4, 4, 200))));
  WriteBytes(dir.filePath("bad.png"), QByteArray(100, 'x'));
  WriteBytes(dir.filePath("huge.png"), imagetest::PngHeaderOnly(100000, 100000));
  WriteBytes(dir.filePath("cut.bmp"), imagetest::Bmp32(2, 2, {1, 2, 3, 4}, false, 7));

  const struct {
    const char* name;
    QString path;
    int frames;
  } cases[] = {
      {"garbage", dir.filePath("bad.png"), 1},
      {"huge header", dir.filePath("huge.png"), 1},
      {"truncated bmp", dir.filePath("cut.bmp"), 1},
      {"missing", dir.filePath("missing.png"), 1},
      {"empty path", QString(), 1},
      {"no frames", dir.filePath("good.png"), 0},
      {"negative frames", dir.filePath("good.png"), -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layer->PrimFrames = c.frames;
    const std::vector<uint32_t> before = layer->ImageSurface.pixels;
    EXPECT_FALSE(storage::LoadLayerImage(*layer, c.path));
    EXPECT_EQ(layer->ImageSurface.pixels, before);
    EXPECT_EQ(layer->SourceWidth, 4);
    EXPECT_EQ(layer->SourceHeight, 4);
    EXPECT_EQ(layer->ImageHasAlpha, 1);
    EXPECT_EQ(layer->Transparent, 0);
    EXPECT_EQ(layer->Enable, 1);
  }
}

TEST(NextSequenceName, CountsUpTheTrailingNumber) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"frame009.png", "frame010.png"},
      {"a9.png", "a10.png"},
      {"frame099.png", "frame100.png"},
      {"x0999.bmp", "x1000.bmp"},
      {"img99.png", "img100.png"},
      {"0.png", "1.png"},
      {"a.png", "a1.png"},
      {"frame12", "frame13"},
      {"frame.009.png", "frame.010.png"},
      {"dir.v2/frame9", "dir.v2/frame10"},
      {"C:\\art.set\\k01.png", "C:\\art.set\\k02.png"},
      {"/p/7/.png", "/p/7/1.png"},
      {"12345678901234567890123.png", "12345678901234567890124.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(storage::NextSequenceName(c.in), c.out) << c.in;
}

TEST(NextSequenceName, ResultIsCutToThePathCapacity) {
  const QString longName = QString(258, 'a') + "9.png";
  EXPECT_EQ(storage::NextSequenceName(longName).size(), 259);
}

}  // namespace

TEST_F(LayerImageTest, OversizedDocumentStripIsLeftToTheRenderer) {
  // Output size and frame count come from documents; a strip far beyond what the renderer
  // accepts must not be allocated while the picture loads.
  doc.prefs.styles.OutputSizeX[0] = 100000;
  doc.prefs.styles.OutputSizeY[0] = 100000;
  doc.prefs.PreviewFrames = 1000;
  doc.prefs.RenderFrames = 1000;
  doc.RecomputeDerivedSizes();
  ASSERT_TRUE(storage::LoadLayerImage(*layer, Save("small.png", Gradient(4, 4))));
  EXPECT_EQ(layer->ImageSurface.width, 4);
  EXPECT_EQ(layer->SourceWidth, 4);
  EXPECT_TRUE(layer->StripBitmap.Empty());
  EXPECT_EQ(layer->Enable, 0);
}
