#include "render/primitives/image_primitive.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <limits>
#include <vector>

namespace {

struct Fixture {
  core::LayerBitmap source;
  core::LayerBitmap surface;
  core::Layer layer;

  // `surfacePixels` is the whole picture (sw x sh); the canvas is one frame (w x h).
  Fixture(int sw, int sh, std::vector<uint32_t> surfacePixels, int w, int h, int frames, int align) {
    surface.Allocate(sw, sh);
    surface.pixels = std::move(surfacePixels);
    source.Allocate(w, h);
    layer.Primitive = core::kPrimImage;
    layer.PrimFrames = frames;
    layer.PrimAlign = align;
    layer.Transparent = 0;
  }
  const std::vector<uint32_t>& Draw(int frame, int frameCount) {
    source.Fill(0);
    render::PrimCanvas canvas{&source, &surface, source.pixels.data(), source.width, source.height};
    render::DrawImagePrimitive(canvas, layer, frame, frameCount);
    return source.pixels;
  }
};

TEST(ImageFrameIndex, SpreadsPictureFramesOverOutputFrames) {
  const struct {
    int pictureFrames, frame, frameCount, expected;
  } cases[] = {
      {10, 0, 30, 0}, {10, 1, 30, 0}, {10, 2, 30, 0}, {10, 3, 30, 1}, {10, 29, 30, 9},
      {10, 9, 10, 9}, {10, 8, 10, 8}, {10, 5, 11, 5}, {10, 0, 1, 0},  {10, 0, 0, 0},
      {1, 7, 8, 0},   {10, -4, 8, 0}, {10, 50, 8, 9}, {0, 3, 8, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(render::ImageFrameIndex(c.pictureFrames, c.frame, c.frameCount), c.expected)
        << c.pictureFrames << " " << c.frame << "/" << c.frameCount;
}

TEST(DrawImagePrimitive, CopiesTheChosenFrameUnchanged) {
  // Three 2 x 1 frames, stacked vertically or side by side.
  const std::vector<uint32_t> frames = {0x10000001u, 0x20000002u, 0x30000003u,
                                        0x40000004u, 0x50000005u, 0x60000006u};
  Fixture vertical(2, 3, frames, 2, 1, 3, 0);
  EXPECT_EQ(vertical.Draw(0, 3), (std::vector<uint32_t>{0x10000001u, 0x20000002u}));
  EXPECT_EQ(vertical.Draw(2, 3), (std::vector<uint32_t>{0x50000005u, 0x60000006u}));
  Fixture horizontal(6, 1, frames, 2, 1, 3, 1);
  EXPECT_EQ(horizontal.Draw(1, 3), (std::vector<uint32_t>{0x30000003u, 0x40000004u}));
}

TEST(DrawImagePrimitive, OpaqueKeepsTheColourUnderHoles) {
  Fixture f(2, 1, {0x00123456u, 0x80ABCDEFu}, 2, 1, 1, 0);
  f.layer.Transparent = 1;
  EXPECT_EQ(f.Draw(0, 1), (std::vector<uint32_t>{0xFF123456u, 0xFFABCDEFu}));
}

TEST(DrawImagePrimitive, FirstPixelColourBecomesTransparent) {
  Fixture f(2, 2, {0xFF00FF00u, 0x4000FF00u, 0x8000FE00u, 0x00FFFFFFu}, 2, 2, 1, 0);
  f.layer.Transparent = 2;
  EXPECT_EQ(f.Draw(0, 1), (std::vector<uint32_t>{0x0000FF00u, 0x0000FF00u, 0xFF00FE00u, 0xFFFFFFFFu}));
}

TEST(IntelliAlphaStep, StepFromLevel) {
  const struct {
    int level, step;
  } cases[] = {{1, 16}, {50, 16}, {94, 16}, {95, 14}, {99, 4}, {100, 1}, {150, 1}, {2000000000, 1}};
  for (const auto& c : cases) EXPECT_EQ(render::IntelliAlphaStep(c.level), c.step) << c.level;
}

TEST(UnblendKey, LeastAlphaOnTheGridThatGivesAValidColour) {
  const struct {
    uint32_t key, pixel;
    int step;
    uint32_t expected;
  } cases[] = {
      {0x000000FFu, 0xFF0000FFu, 1, 0x000000FFu},  // the key itself
      {0x000000u, 0x808080u, 1, 0x81FEFEFEu},      // 128 / (129 / 256) = 254.0
      {0x000000u, 0x808080u, 16, 0x90E3E3E3u},     // a = 144
      {0xFFFFFFu, 0x000000u, 16, 0xFF000000u},     // only the full alpha gives black
      {0x0000FFu, 0x8000C0u, 1, 0x81FE0081u},      // each channel unblended on its own
      {0x0000FFu, 0x8000C0u, 16, 0x90E3008Fu},
      {0x102030u, 0xAA102030u, 16, 0x00102030u},  // alpha of the pixel is ignored
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render::UnblendKey(c.key, c.pixel, c.step), c.expected) << std::hex << c.key << " " << c.pixel;
    EXPECT_EQ(render::UnblendKeyLiteral(c.key, c.pixel, c.step), c.expected) << std::hex << c.key;
  }
}

TEST(UnblendKey, DirectFormEqualsTheLiteralLoop) {
  QRandomGenerator rng(8);
  for (int i = 0; i < 200000; ++i) {
    const uint32_t key = rng.generate();
    uint32_t pixel = rng.generate();
    // Pixels near the key are where the bounds are tight.
    if (i % 3 == 0) pixel = key ^ (rng.generate() & 0x070707u);
    const int step = 1 + int(rng.bounded(16u));
    ASSERT_EQ(render::UnblendKey(key, pixel, step), render::UnblendKeyLiteral(key, pixel, step))
        << std::hex << key << " " << pixel << std::dec << " step " << step;
  }
  for (int step : {0, 255, 1000, std::numeric_limits<int>::max()}) {
    EXPECT_EQ(render::UnblendKey(0x102030u, 0x405060u, step),
              render::UnblendKeyLiteral(0x102030u, 0x405060u, step));
  }
}

TEST(DrawImagePrimitive, IntelliAlphaUnblendsAgainstTheFirstPixel) {
  const struct {
    int level;
    uint32_t expected;
  } cases[] = {{100, 0x81FE0081u}, {50, 0x90E3008Fu}};
  for (const auto& c : cases) {
    Fixture f(2, 1, {0xFF0000FFu, 0xFF8000C0u}, 2, 1, 1, 0);
    f.layer.Transparent = 2;
    f.layer.IntelliAlpha = c.level;
    EXPECT_EQ(f.Draw(0, 1), (std::vector<uint32_t>{0x000000FFu, c.expected})) << c.level;
  }
}

TEST(DrawImagePrimitive, FramesOutsideThePictureOrNoPictureDrawNothing) {
  // PrimFrames claims 5 frames, the picture holds 2: the last frames copy nothing.
  Fixture f(1, 2, {0xFF111111u, 0xFF222222u}, 1, 1, 5, 0);
  EXPECT_EQ(f.Draw(4, 5), std::vector<uint32_t>{0u});
  f.layer.PrimAlign = 1;
  EXPECT_EQ(f.Draw(4, 5), std::vector<uint32_t>{0u});
  f.surface.Release();
  EXPECT_EQ(f.Draw(0, 1), std::vector<uint32_t>{0u});
}

}  // namespace
