#include "storage/bmp_writer.h"

#include <gtest/gtest.h>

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
    int stride;
  } cases[] = {{24, 4}, {32, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    QByteArray out;
    (c.bits == 24 ? storage::WriteBmp24 : storage::WriteBmp32)(kColumn, out);
    ASSERT_EQ(out.size(), 54 + 2 * c.stride);
    EXPECT_EQ(out.left(2), "BM");
    EXPECT_EQ(Le(out, 2, 4), static_cast<uint32_t>(out.size()));
    EXPECT_EQ(Le(out, 10, 4), 54u);
    EXPECT_EQ(Le(out, 14, 4), 40u);
    EXPECT_EQ(Le(out, 18, 4), 1u);
    EXPECT_EQ(Le(out, 22, 4), 2u);
    EXPECT_EQ(Le(out, 26, 2), 1u);
    EXPECT_EQ(Le(out, 28, 2), static_cast<uint32_t>(c.bits));
    EXPECT_EQ(Le(out, 30, 4), 0u);
    EXPECT_EQ(Le(out, 34, 4), static_cast<uint32_t>(2 * c.stride));
  }
}

TEST(WriteBmp, Bmp24DropsAlphaPadsRowsAndStoresBottomUp) {
  QByteArray out;
  storage::WriteBmp24(kColumn, out);
  EXPECT_EQ(out.mid(54), QByteArray("\x66\x55\x44\x00\x33\x22\x11\x00", 8));
}

TEST(WriteBmp, Bmp32KeepsAlphaAndReadsBack) {
  QByteArray out;
  storage::WriteBmp32(kColumn, out);
  EXPECT_EQ(out.mid(54), QByteArray("\x66\x55\x44\x00\x33\x22\x11\x80", 8));
  storage::DecodedImage back;
  ASSERT_EQ(storage::ReadBmp32(out, back), storage::Bmp32Status::Decoded);
  EXPECT_EQ(back.bitmap.pixels, kColumn.pixels);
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

}  // namespace
