#include "storage/bmp_reader.h"

#include <gtest/gtest.h>

#include "storage/bmp_writer.h"
#include "storage/image_test_support.h"

namespace {

const std::vector<uint32_t> kPixels = {0x00102030u, 0x80405060u, 0xFF708090u,
                                       0x01A0B0C0u, 0x7FD0E0F0u, 0xFFFFFFFFu};

TEST(ReadBmp32, FourthByteBecomesAlphaInBothRowOrders) {
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    storage::DecodedImage img;
    ASSERT_EQ(storage::ReadBmp32(imagetest::Bmp32(3, 2, kPixels, topDown), img),
              storage::Bmp32Status::Decoded);
    EXPECT_TRUE(img.hasAlpha);
    EXPECT_EQ(img.bitmap.width, 3);
    EXPECT_EQ(img.bitmap.height, 2);
    EXPECT_EQ(img.bitmap.pixels, kPixels);
  }
}

TEST(ReadBmp32, PlatformDecoderWouldDropTheAlpha) {
  // Shows why the reader exists: the general decoder gives an opaque picture.
  storage::DecodedImage img;
  ASSERT_TRUE(storage::DecodeImageData(imagetest::Bmp32(3, 2, kPixels), img));
  EXPECT_EQ(img.bitmap.pixels[0] >> 24, 0xFFu);
}

TEST(ReadBmp32, OtherFilesAreLeftToTheGeneralDecoder) {
  QImage rgb(2, 2, QImage::Format_RGB32);
  rgb.fill(0xFF336699u);
  storage::DecodedImage img;
  EXPECT_EQ(storage::ReadBmp32(imagetest::EncodeQt(rgb, "BMP"), img), storage::Bmp32Status::NotBmp32);
  EXPECT_EQ(storage::ReadBmp32(imagetest::AlphaPng(), img), storage::Bmp32Status::NotBmp32);
  EXPECT_EQ(storage::ReadBmp32(QByteArray("BM"), img), storage::Bmp32Status::NotBmp32);
  // A version 5 header whose fourth byte is declared as something other than alpha.
  QByteArray otherAlphaMask;
  storage::WriteBmp32(imagetest::Bitmap(1, 1, {0x80102030u}), otherAlphaMask);
  otherAlphaMask.replace(66, 4, QByteArray("\x00\x00\x00\x0F", 4));
  EXPECT_EQ(storage::ReadBmp32(otherAlphaMask, img), storage::Bmp32Status::NotBmp32);
  EXPECT_TRUE(img.bitmap.Empty());
}

TEST(ReadBmp32, DamagedFilesAreRefused) {
  QByteArray hugeHeader = imagetest::Bmp32(1, 1, {0xFF000000u});
  hugeHeader.replace(18, 8, QByteArray("\xA0\x86\x01\x00\xA0\x86\x01\x00", 8));  // 100000 x 100000
  QByteArray zeroWidth = imagetest::Bmp32(1, 1, {0xFF000000u});
  zeroWidth.replace(18, 4, QByteArray(4, '\0'));
  QByteArray offsetPastEnd = imagetest::Bmp32(1, 1, {0xFF000000u});
  offsetPastEnd.replace(10, 4, QByteArray("\xFF\xFF\x00\x00", 4));
  QByteArray offsetInsideHeader;
  storage::WriteBmp32(imagetest::Bitmap(1, 1, {0xFF000000u}), offsetInsideHeader);
  offsetInsideHeader.replace(10, 4, QByteArray("\x36\x00\x00\x00", 4));  // 54
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"truncated pixels", imagetest::Bmp32(3, 2, kPixels, false, 20)},
      {"truncated header", imagetest::Bmp32(3, 2, kPixels).left(40)},
      {"huge dimensions", hugeHeader},
      {"zero width", zeroWidth},
      {"offset past end", offsetPastEnd},
      {"offset inside a version 5 header", offsetInsideHeader},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storage::DecodedImage img;
    QString error;
    EXPECT_EQ(storage::ReadBmp32(c.bytes, img, &error), storage::Bmp32Status::Damaged);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(img.bitmap.Empty());
  }
}

}  // namespace
