#include "export/tga_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TgaWriter, HeaderAndPixelBytesOfTwoByOne) {
  const uint32_t pixels[2] = {0x80112233u, 0xFF445566u};
  const QByteArray tga = exports::EncodeTga({pixels, 2, 1, 2});
  ASSERT_EQ(tga.size(), 18 + 8);
  const unsigned char expected[26] = {0, 0, 2, 0,  0,    0,    0,    0,    0,    0,    0,    0,    2,
                                      0, 1, 0, 32, 0x28, 0x33, 0x22, 0x11, 0x80, 0x66, 0x55, 0x44, 0xFF};
  EXPECT_EQ(tga, QByteArray(reinterpret_cast<const char*>(expected), 26));
}

TEST(TgaWriter, FrameOfAStripFollowsTheStride) {
  // A 2 x 2 frame at column 1 of a 4-pixel-wide strip: rows must step by the strip width.
  std::vector<uint32_t> strip = {0, 1, 2, 0, 0, 3, 4, 0};
  const exports::PixelView all{strip.data(), 4, 2, 4};
  const QByteArray tga = exports::EncodeTga(all.Sub(1, 0, 2, 2));
  ASSERT_EQ(tga.size(), 18 + 16);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<int>(tga[18 + 4 * i]), i + 1);
}

TEST(TgaWriter, RefusesSizesTheHeaderCannotHold) {
  std::vector<uint32_t> row(70000, 0);
  EXPECT_TRUE(exports::EncodeTga({row.data(), 70000, 1, 70000}).isEmpty());
  EXPECT_TRUE(exports::EncodeTga({}).isEmpty());
}

}  // namespace
