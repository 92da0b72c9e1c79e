#include "storage/image_io.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "storage/image_test_support.h"

using imagetest::AlphaPng;
using imagetest::AlphaPngPixels;
using imagetest::Bitmap;

namespace {

TEST(DecodeImage, PngWithAlphaGivesStraightPixels) {
  storage::DecodedImage img;
  QString error;
  ASSERT_TRUE(storage::DecodeImageData(AlphaPng(), img, &error)) << error.toStdString();
  EXPECT_TRUE(img.hasAlpha);
  EXPECT_EQ(img.bitmap.width, 2);
  EXPECT_EQ(img.bitmap.height, 2);
  EXPECT_EQ(img.bitmap.pixels, AlphaPngPixels());
}

TEST(DecodeImage, OpaqueFormatsReportNoAlpha) {
  QImage rgb(3, 1, QImage::Format_RGB32);
  rgb.setPixel(0, 0, 0xFF102030u);
  rgb.setPixel(1, 0, 0xFF405060u);
  rgb.setPixel(2, 0, 0xFF708090u);
  for (const char* format : {"PNG", "BMP", "TIFF"}) {
    SCOPED_TRACE(format);
    storage::DecodedImage img;
    ASSERT_TRUE(storage::DecodeImageData(imagetest::EncodeQt(rgb, format), img));
    EXPECT_FALSE(img.hasAlpha);
    EXPECT_EQ(img.bitmap.pixels, (std::vector<uint32_t>{0xFF102030u, 0xFF405060u, 0xFF708090u}));
  }
}

TEST(DecodeImage, GifTransparencyCountsAsAlpha) {
  const struct {
    const char* name;
    const char* base64;
    uint32_t pixel;
    bool hasAlpha;
  } cases[] = {
      {"opaque red", "R0lGODlhAQABAIAAAP8AAAAAACwAAAAAAQABAAACAkQBADs=", 0xFFFF0000u, false},
      {"transparent", "R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7", 0u, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storage::DecodedImage img;
    ASSERT_TRUE(storage::DecodeImageData(QByteArray::fromBase64(c.base64), img));
    EXPECT_EQ(img.hasAlpha, c.hasAlpha);
    ASSERT_EQ(img.bitmap.pixels.size(), 1u);
    EXPECT_EQ(img.bitmap.pixels[0] >> 24, c.pixel >> 24);
    if (!c.hasAlpha) {
      EXPECT_EQ(img.bitmap.pixels[0], c.pixel);
    }
  }
}

TEST(DecodeImage, FormatComesFromContentAndPixelRatioIsIgnored) {
  // A PNG saved under a ".bmp" name whose base name ends in "@2x".
  QTemporaryDir dir;
  const QString path = dir.filePath("face@2x.bmp");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(AlphaPng());
  file.close();
  storage::DecodedImage img;
  ASSERT_TRUE(storage::DecodeImageFile(path, img));
  EXPECT_EQ(img.bitmap.width, 2);
  EXPECT_EQ(img.bitmap.pixels, AlphaPngPixels());
}

TEST(DecodeImage, BadInputFailsAndLeavesOutputUntouched) {
  const QByteArray png = AlphaPng();
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"garbage", QByteArray(300, '\x5a')},
      {"truncated png", png.left(png.size() / 2)},
      {"huge png header", imagetest::PngHeaderOnly(100000, 100000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storage::DecodedImage img;
    img.bitmap = Bitmap(1, 1, {0x12345678u});
    img.hasAlpha = true;
    QString error;
    EXPECT_FALSE(storage::DecodeImageData(c.bytes, img, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(img.bitmap.pixels, std::vector<uint32_t>{0x12345678u});
    EXPECT_TRUE(img.hasAlpha);
  }
}

TEST(DecodeImage, HugeHeaderIsRefusedBeforeDecoding) {
  storage::DecodedImage img;
  QString error;
  EXPECT_FALSE(storage::DecodeImageData(imagetest::PngHeaderOnly(100000, 100000), img, &error));
  EXPECT_EQ(error, "Picture too large");
}

TEST(DecodeImage, MissingFileFails) {
  QTemporaryDir dir;
  storage::DecodedImage img;
  EXPECT_FALSE(storage::DecodeImageFile(dir.filePath("absent.png"), img));
}

TEST(EncodeImage, PngKeepsAlphaAndColourUnderHoles) {
  const auto bitmap = Bitmap(2, 2, {0x00FF0000u, 0x7F00FF00u, 0x010000FFu, 0xFFFFFFFFu});
  QByteArray bytes;
  ASSERT_TRUE(storage::EncodeImage(bitmap, "image/png", bytes));
  EXPECT_TRUE(bytes.startsWith("\x89PNG"));
  storage::DecodedImage back;
  ASSERT_TRUE(storage::DecodeImageData(bytes, back));
  EXPECT_EQ(back.bitmap.pixels, bitmap.pixels);
}

TEST(EncodeImage, JpegIsOpaqueWithNearColour) {
  core::LayerBitmap bitmap;
  bitmap.Allocate(8, 8);
  bitmap.Fill(0x00808080u);  // transparent grey: the stored colour is what JPEG keeps
  QByteArray bytes;
  ASSERT_TRUE(storage::EncodeImage(bitmap, "image/jpeg", bytes));
  EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
  storage::DecodedImage back;
  ASSERT_TRUE(storage::DecodeImageData(bytes, back));
  EXPECT_FALSE(back.hasAlpha);
  for (uint32_t p : back.bitmap.pixels) {
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x80, 3);
  }
}

TEST(EncodeImage, BmpIs32BitAndUnknownTypesOrEmptyBitmapsFail) {
  const auto bitmap = Bitmap(1, 1, {0x80112233u});
  QByteArray bytes;
  ASSERT_TRUE(storage::EncodeImage(bitmap, "image/bmp", bytes));
  EXPECT_EQ(bytes.size(), 14 + 124 + 4);  // the version 5 header that declares the alpha
  EXPECT_EQ(bytes.right(4), QByteArray("\x33\x22\x11\x80", 4));
  EXPECT_FALSE(storage::EncodeImage(bitmap, "image/x-unknown", bytes));
  EXPECT_FALSE(storage::EncodeImage(core::LayerBitmap(), "image/png", bytes));
}

TEST(WriteImageFile, WritesWholeFileAndKeepsOldOneOnFailure) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.png");
  const auto bitmap = Bitmap(2, 1, {0xFF000000u, 0x40FFFFFFu});
  ASSERT_TRUE(storage::WriteImageFile(bitmap, "image/png", path));
  storage::DecodedImage back;
  ASSERT_TRUE(storage::DecodeImageFile(path, back));
  EXPECT_EQ(back.bitmap.pixels, bitmap.pixels);

  EXPECT_FALSE(storage::WriteImageFile(core::LayerBitmap(), "image/png", path));
  EXPECT_FALSE(storage::WriteImageFile(bitmap, "image/png", dir.filePath("no/such/dir/x.png")));
  ASSERT_TRUE(storage::DecodeImageFile(path, back));
  EXPECT_EQ(back.bitmap.pixels, bitmap.pixels);
}

}  // namespace
