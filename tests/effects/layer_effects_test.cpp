#include "render/effects/layer_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

namespace render {
namespace {

// A w x h source and an empty destination of the same size.
struct Chain {
  Chain(int32_t w, int32_t h, std::vector<uint32_t> px)
      : w(w), h(h), source(std::move(px)), dest(w * h, 0u) {}
  void Run(const LayerFrameParams& p) {
    ApplyLayerEffects(layer, SourceView{source.data(), w, h}, p, dest.data(), w, h, w);
  }
  int32_t w, h;
  std::vector<uint32_t> source;
  std::vector<uint32_t> dest;
  core::Layer layer;
};

// Red and black survive the colour model's round trip exactly; white comes back as
// 0xFDFDFD because the adjuster holds lightness below 252.
TEST(ApplyLayerEffects, IdentityLayoutCopiesThePixels) {
  Chain c(2, 2, {0xFFFF0000u, 0x80FFFFFFu, 0x00000000u, 0x01000000u});
  c.Run(LayerFrameParams{});
  // The fully transparent pixel comes out as BlendOver's transparent white.
  EXPECT_EQ(c.dest, (std::vector<uint32_t>{0xFFFF0000u, 0x80FDFDFDu, 0x00FFFFFFu, 0x01000000u}));
}

TEST(ApplyLayerEffects, AntialiasOffThresholdsAlphaAt128) {
  Chain c(3, 1, {0x7FFFFFFFu, 0x80FFFFFFu, 0xFEFF0000u});
  c.layer.Antialias = 0;
  c.Run(LayerFrameParams{});
  EXPECT_EQ(c.dest, (std::vector<uint32_t>{0x00FFFFFFu, 0xFFFDFDFDu, 0xFFFF0000u}));
}

TEST(ApplyLayerEffects, LayerAlphaScalesAfterTheMask) {
  Chain c(2, 1, {0xFFFFFFFFu, 0x80FFFFFFu});
  LayerFrameParams p;
  p.alpha = 50;
  c.Run(p);
  // 255 * 50 div 100 = 127; 128 * 50 div 100 = 64.
  EXPECT_EQ(c.dest, (std::vector<uint32_t>{0x7FFDFDFDu, 0x40FDFDFDu}));
}

TEST(ApplyLayerEffects, MaskCombination) {
  // Mask 1 shows the left half of a 4-pixel row (255, 255, 127, 0), mask 2 the right half
  // (0, 127, 255, 255). "And" multiplies them, "Or" takes the larger.
  struct Case {
    int32_t useMask, useMask2, operation;
    std::vector<uint32_t> alphas;
  };
  const Case cases[] = {
      {1, 0, 0, {255, 255, 127, 0}},   {1, 1, 0, {0, 127, 127, 0}},
      {1, 1, 1, {255, 255, 255, 255}}, {0, 1, 0, {0, 127, 255, 255}},  // mask 2 alone with "And" is mask 2
      {0, 1, 1, {255, 255, 255, 255}},  // ... with "Or" leaves the layer unmasked
  };
  for (const Case& k : cases) {
    Chain c(4, 1, std::vector<uint32_t>(4, 0xFFFFFFFFu));
    c.layer.UseMask = k.useMask;
    c.layer.MaskType = 2;
    c.layer.UseMask2 = k.useMask2;
    c.layer.Mask2Type = 2;
    c.layer.Mask2Operation = k.operation;
    LayerFrameParams p;
    p.maskStart = -100.0f;
    p.maskStop = 0.0f;
    p.mask2Start = 0.0f;
    p.mask2Stop = 100.0f;
    c.Run(p);
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(c.dest[x] >> 24, k.alphas[x]) << k.useMask << k.useMask2 << k.operation << " x=" << x;
    }
  }
}

TEST(ApplyLayerEffects, StrongReductionUsesTheBoxFilter) {
  // An 8 x 8 source shown at 25 % in an 8 x 8 frame: r = 2. The frame's centre pixels
  // average 5 x 5 source taps of an opaque 4 x 4 block in a transparent surround.
  std::vector<uint32_t> px(64, 0u);
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) px[y * 8 + x] = 0xFFFF0000u;
  Chain c(8, 8, px);
  LayerFrameParams p;
  p.zoomX = p.zoomY = 25.0f;
  c.Run(p);
  // Destination (4, 4) maps to source (6, 6): taps 4..8 on both axes, of which columns
  // and rows 4 and 5 are opaque: 4 of 25 samples.
  EXPECT_EQ(c.dest[4 * 8 + 4], (255u * 4 / 25) << 24 | 0xFF0000u);
}

TEST(ApplyLayerEffects, WorkingBuffersBeyondFourGigabytesAreRefused) {
  // 40000 x 40000 pixels need 6.4 GB per buffer: refused before anything is touched.
  const uint32_t px = 0xFFFFFFFFu;
  uint32_t dest = 0x12345678u;
  core::Layer layer;
  EXPECT_THROW(
      ApplyLayerEffects(layer, SourceView{&px, 1, 1}, LayerFrameParams{}, &dest, 40000, 40000, 40000),
      std::bad_alloc);
  EXPECT_EQ(dest, 0x12345678u);
}

TEST(LayoutMatrix, RotationCentreOffsetAndZoom) {
  const double a = 3.1415927 / 2;  // a quarter turn clockwise
  struct Case {
    float rcx, rcy, offX, offY, zoom;
    double angle;
    double dx, dy;  // destination position
    double sx, sy;  // expected source position
  };
  const Case cases[] = {
      {0, 0, 0, 0, 100, a, 50, 50, 50, 50},    // the source centre stays put
      {0, 0, 0, 0, 100, a, 50, 0, 0, 50},      // the left edge turns to the top
      {50, 50, 0, 0, 100, a, 100, 0, 100, 0},  // about the top-right corner
      {0, 0, 10, 0, 100, 0, 60, 50, 50, 50},   // offset 10 % to the right
      {0, 0, 0, 10, 100, 0, 50, 40, 50, 50},   // offset 10 % up
      {0, 0, 0, 0, 200, 0, 0, 0, 25, 25},      // zoom about the centre
  };
  for (const Case& c : cases) {
    LayerFrameParams p;
    p.rotCenterX = c.rcx;
    p.rotCenterY = c.rcy;
    p.offsetX = c.offX;
    p.offsetY = c.offY;
    p.zoomX = p.zoomY = c.zoom;
    p.angle = c.angle;
    const Matrix3 m = LayoutMatrix(p, false, 100, 100, 100, 100);
    double sx, sy;
    m.Apply(c.dx, c.dy, sx, sy);
    EXPECT_NEAR(sx, c.sx, 1e-4) << c.rcx << "," << c.offX << "," << c.zoom;
    EXPECT_NEAR(sy, c.sy, 1e-4) << c.rcx << "," << c.offY << "," << c.zoom;
  }
}

TEST(LayoutMatrix, FitStretchesAndKeepDirCancelsTheTurn) {
  LayerFrameParams p;
  p.fit = 1;
  double sx, sy;
  LayoutMatrix(p, false, 400, 200, 100, 100).Apply(100, 100, sx, sy);
  EXPECT_DOUBLE_EQ(sx, 400);
  EXPECT_DOUBLE_EQ(sy, 200);
  p.fit = 0;  // centred instead: destination (0, 0) is source (150, 50)
  LayoutMatrix(p, false, 400, 200, 100, 100).Apply(0, 0, sx, sy);
  EXPECT_DOUBLE_EQ(sx, 150);
  EXPECT_DOUBLE_EQ(sy, 50);
  // KeepDir with the rotation about the centre is no rotation at all.
  p.fit = 1;
  p.angle = 1.0;
  LayoutMatrix(p, true, 100, 100, 100, 100).Apply(10, 20, sx, sy);
  EXPECT_NEAR(sx, 10, 1e-9);
  EXPECT_NEAR(sy, 20, 1e-9);
}

}  // namespace
}  // namespace render
