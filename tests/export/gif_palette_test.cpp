#include "export/gif_palette.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "export/colour_quantizer.h"
#include "export/gif_encoder.h"
#include "gif_test_decoder.h"

namespace {

using exports::PixelView;

// w x h pixels whose first `distinct` pixels have distinct colours; the rest repeat them.
std::vector<uint32_t> DistinctColours(int w, int h, int distinct) {
  std::vector<uint32_t> px(static_cast<size_t>(w * h));
  for (size_t i = 0; i < px.size(); ++i) {
    const uint32_t k = static_cast<uint32_t>(i) % static_cast<uint32_t>(distinct);
    px[i] = 0xFF000000u | ((k * 37u) & 0xFF) << 16 | ((k * 11u) & 0xFF) << 8 | (k + 1) / 2;
  }
  return px;
}

std::vector<uint32_t> Rgb(const std::vector<uint32_t>& px) {
  std::vector<uint32_t> out;
  for (uint32_t p : px) out.push_back(p & 0xFFFFFF);
  return out;
}

TEST(GifPalette, UpTo255ColoursConvertExactlyInOrderOfAppearance) {
  auto px = DistinctColours(16, 16, 255);
  auto indexed = exports::ExactPaletteConversion({px.data(), 16, 16, 16});
  ASSERT_TRUE(indexed.has_value());
  EXPECT_EQ(indexed->colours, 256);
  EXPECT_EQ(indexed->palette[0], exports::kReservedPaletteColour);
  for (size_t i = 0; i < px.size(); ++i) {
    ASSERT_EQ(indexed->indices[i], i % 255 + 1);
    ASSERT_EQ(indexed->palette[indexed->indices[i]], px[i] & 0xFFFFFF);
  }
  // The encoded file shows every pixel unchanged.
  const auto decoded = testing_tools::DecodeGif(exports::EncodeGif(PixelView{px.data(), 16, 16, 16}));
  ASSERT_TRUE(decoded.ok);
  ASSERT_EQ(decoded.frames.size(), 1u);
  EXPECT_EQ(decoded.frames[0], Rgb(px));
}

TEST(GifPalette, AlphaIsIgnoredAndBlackIsNotTheReservedEntry) {
  const uint32_t px[3] = {0xFF000000u, 0x00000000u, 0x80FFFFFFu};
  auto indexed = exports::ExactPaletteConversion({px, 3, 1, 3});
  ASSERT_TRUE(indexed.has_value());
  EXPECT_EQ(indexed->colours, 3);
  EXPECT_EQ(std::vector<uint8_t>(indexed->indices), (std::vector<uint8_t>{1, 1, 2}));
}

TEST(GifPalette, From256ColoursTheImageIsReduced) {
  auto px = DistinctColours(16, 16, 256);
  EXPECT_FALSE(exports::ExactPaletteConversion({px.data(), 16, 16, 16}).has_value());
  // 256 distinct colours still fit the 256 entries of a reduced palette exactly.
  const auto decoded = testing_tools::DecodeGif(exports::EncodeGif(PixelView{px.data(), 16, 16, 16}));
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.frames[0], Rgb(px));
}

TEST(ColourQuantizer, GradientStaysCloseToTheOriginal) {
  const int w = 64, h = 64;
  std::vector<uint32_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px.push_back(0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | uint32_t((x + y) * 2));
  const exports::IndexedImage q = exports::QuantizeColours({px.data(), w, h, w});
  ASSERT_EQ(q.indices.size(), px.size());
  EXPECT_LE(q.colours, 256);
  double total = 0;
  int worst = 0;
  for (size_t i = 0; i < px.size(); ++i) {
    const uint32_t a = px[i], b = q.palette[q.indices[i]];
    for (int s = 0; s <= 16; s += 8) {
      const int d = std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF));
      total += d;
      worst = std::max(worst, d);
    }
  }
  EXPECT_LT(total / (3.0 * px.size()), 4.0);
  EXPECT_LT(worst, 24);
  std::set<uint8_t> used(q.indices.begin(), q.indices.end());
  EXPECT_GT(used.size(), 200u);  // the palette is actually spread over the image
}

TEST(GifEncoder, RefusesImagesTheFormatCannotHold) {
  std::vector<uint32_t> row(70000, 0xFF000000u);
  EXPECT_TRUE(exports::EncodeGif(PixelView{row.data(), 70000, 1, 70000}).isEmpty());
  EXPECT_TRUE(exports::EncodeGif(PixelView{}).isEmpty());
}

}  // namespace
