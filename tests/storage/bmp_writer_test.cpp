#include "storage/bmp_writer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "export/external_tools.h"
#include "storage/atomic_file.h"
#include "storage/bmp_reader.h"
#include "storage/image_test_support.h"

namespace {

uint32_t Le(const QByteArray& b, int at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

// 1 x 2: top pixel, bottom pixel.
const core::LayerBitmap kColumn = imagetest::Bitmap(1, 2, {0x80112233u, 0x00445566u});

TEST(WriteBmp, HeadersDescribeTheFile) {
  const struct {
    int bits;
    uint32_t header;
    uint32_t compression;
  } cases[] = {{24, 40, 0}, {32, 124, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    QByteArray out;
    (c.bits == 24 ? storage::WriteBmp24 : storage::WriteBmp32)(kColumn, out);
    const uint32_t offset = 14 + c.header;
    ASSERT_EQ(out.size(), offset + 2 * 4);
    EXPECT_EQ(out.left(2), "BM");
    EXPECT_EQ(Le(out, 2, 4), static_cast<uint32_t>(out.size()));
    EXPECT_EQ(Le(out, 10, 4), offset);
    EXPECT_EQ(Le(out, 14, 4), c.header);
    EXPECT_EQ(Le(out, 18, 4), 1u);
    EXPECT_EQ(Le(out, 22, 4), 2u);
    EXPECT_EQ(Le(out, 26, 2), 1u);
    EXPECT_EQ(Le(out, 28, 2), static_cast<uint32_t>(c.bits));
    EXPECT_EQ(Le(out, 30, 4), c.compression);
    EXPECT_EQ(Le(out, 34, 4), 2u * 4u);
  }
}

TEST(WriteBmp, Bmp32DeclaresItsAlphaWhereOldReadersFindTheColourMasks) {
  QByteArray out;
  storage::WriteBmp32(kColumn, out);
  // Red, green, blue, alpha masks right after the first 40 bytes of the header, then sRGB.
  EXPECT_EQ(Le(out, 54, 4), 0x00FF0000u);
  EXPECT_EQ(Le(out, 58, 4), 0x0000FF00u);
  EXPECT_EQ(Le(out, 62, 4), 0x000000FFu);
  EXPECT_EQ(Le(out, 66, 4), 0xFF000000u);
  EXPECT_EQ(out.mid(70, 4), "BGRs");
}

TEST(WriteBmp, Bmp24DropsAlphaPadsRowsAndStoresBottomUp) {
  QByteArray out;
  storage::WriteBmp24(kColumn, out);
  EXPECT_EQ(out.mid(54), QByteArray("\x66\x55\x44\x00\x33\x22\x11\x00", 8));
}

TEST(WriteBmp, Bmp32KeepsAlphaAndReadsBack) {
  QByteArray out;
  storage::WriteBmp32(kColumn, out);
  EXPECT_EQ(out.mid(138), QByteArray("\x66\x55\x44\x00\x33\x22\x11\x80", 8));
  storage::DecodedImage back;
  ASSERT_EQ(storage::ReadBmp32(out, back), storage::Bmp32Status::Decoded);
  EXPECT_EQ(back.bitmap.pixels, kColumn.pixels);
  // The platform decoder reads the declared alpha too.
  ASSERT_TRUE(storage::DecodeImageData(out, back));
  EXPECT_EQ(back.bitmap.pixels[0] >> 24, 0x80u);
}

TEST(WriteBmp, Bmp24OddWidthDecodesWithPlatformDecoder) {
  const auto bitmap = imagetest::Bitmap(3, 1, {0xFF010203u, 0xFF040506u, 0xFF070809u});
  QByteArray out;
  storage::WriteBmp24(bitmap, out);
  EXPECT_EQ(out.size(), 54 + 12);
  storage::DecodedImage back;
  ASSERT_TRUE(storage::DecodeImageData(out, back));
  EXPECT_EQ(back.bitmap.pixels, bitmap.pixels);
}

// Pillow reads a 40-byte 32-bit BMP as RGB; the version 5 header makes it RGBA.
TEST(WriteBmp, Bmp32AlphaReadByPillow) {
  REQUIRE_PILLOW(python);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto bitmap = imagetest::Bitmap(2, 2, {0x80112233u, 0xFF445566u, 0x00778899u, 0x01AABBCCu});
  QByteArray out;
  storage::WriteBmp32(bitmap, out);
  const QString path = dir.filePath("a.bmp");
  ASSERT_TRUE(storage::WriteFileAtomically(path, out));
  const auto r = testing_tools::RunTool(
      python,
      {"-c",
       "import sys; from PIL import Image\n"
       "im = Image.open(sys.argv[1]); im.load()\n"
       "print(im.mode, ' '.join('%d,%d,%d,%d' % im.getpixel((x, y)) for y in range(2) for x in range(2)))",
       path});
  ASSERT_EQ(r.exit_code, 0) << r.err.constData();
  EXPECT_EQ(QString::fromUtf8(r.out).trimmed(),
            "RGBA 17,34,51,128 68,85,102,255 119,136,153,0 170,187,204,1");
}

}  // namespace
