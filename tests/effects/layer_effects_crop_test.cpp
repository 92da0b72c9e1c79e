// The fast effect chain runs its stages only over the part of the frame a layer can
// reach; these random layers (small content anywhere in the source, every transform,
// mask, lighting and shadow, shadows pushed off the frame) check that it leaves exactly
// the literal chain's pixels, on a destination that holds something and over
// transparency.
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "render/effects/alpha_bounds.h"
#include "render/effects/layer_effects.h"

namespace render {
namespace {

struct RandomLayer {
  core::Layer layer;
  LayerFrameParams p;
  int32_t w = 0, h = 0;    // frame
  int32_t sw = 0, sh = 0;  // source
  std::vector<uint32_t> source;
  std::vector<uint32_t> dest;  // what the destination holds before the pass
  std::string what;
};

template <typename T>
T Pick(std::mt19937& rng, std::initializer_list<T> values) {
  return values.begin()[rng() % values.size()];
}

RandomLayer MakeRandomLayer(uint32_t seed) {
  std::mt19937 rng(seed);
  RandomLayer c;
  c.w = 24 + static_cast<int32_t>(rng() % 29);
  c.h = 20 + static_cast<int32_t>(rng() % 29);
  const bool image = rng() % 4 == 0;  // a source of its own size, fitted or centred
  c.sw = image ? 8 + static_cast<int32_t>(rng() % 90) : c.w;
  c.sh = image ? 8 + static_cast<int32_t>(rng() % 90) : c.h;
  c.source.assign(static_cast<size_t>(c.sw) * c.sh, 0u);
  // A few blobs of colour with soft and hard edges, somewhere in the source.
  const int blobs = 1 + static_cast<int>(rng() % 3);
  for (int b = 0; b < blobs; ++b) {
    const int32_t bw = 1 + static_cast<int32_t>(rng() % std::max(1, c.sw / 2));
    const int32_t bh = 1 + static_cast<int32_t>(rng() % std::max(1, c.sh / 2));
    const int32_t bx = static_cast<int32_t>(rng() % (c.sw - bw + 1));
    const int32_t by = static_cast<int32_t>(rng() % (c.sh - bh + 1));
    for (int32_t y = by; y < by + bh; ++y)
      for (int32_t x = bx; x < bx + bw; ++x) {
        const uint32_t a = rng() % 3 == 0 ? rng() % 256 : 255;
        c.source[static_cast<size_t>(y) * c.sw + x] = a << 24 | (rng() & 0x00FFFFFFu);
      }
  }
  core::Layer& l = c.layer;
  LayerFrameParams& p = c.p;
  p.fit = image ? static_cast<int32_t>(rng() % 2) : 1;
  p.zoomX = Pick(rng, {100.0f, 100.0f, 73.5f, 40.0f, 24.0f, 9.0f, 160.0f, 333.0f});
  p.zoomY = rng() % 3 == 0 ? Pick(rng, {100.0f, 50.0f, 140.0f}) : p.zoomX;
  p.angle = Pick(rng, {0.0, 0.0, 0.3, 0.785398, 1.5707963, 2.9, -1.1});
  p.offsetX = Pick(rng, {0.0f, 0.0f, 12.5f, -33.0f, 60.0f});
  p.offsetY = Pick(rng, {0.0f, 0.0f, -7.25f, 41.0f});
  p.rotCenterX = Pick(rng, {0.0f, 0.0f, 20.0f, -45.0f});
  p.rotCenterY = Pick(rng, {0.0f, 0.0f, -10.0f, 50.0f});
  l.KeepDir = rng() % 5 == 0;
  l.Antialias = rng() % 6 == 0 ? 0 : 1;
  p.alpha = Pick(rng, {100, 100, 100, 70, 3});
  p.brightness = Pick(rng, {0, 0, 25, -40});
  p.contrast = Pick(rng, {0, 0, 30});
  p.saturation = Pick(rng, {0, 0, -50, 80});
  p.hue = Pick(rng, {0, 0, 300, 1200});
  if (rng() % 4 == 0) {
    l.UseMask = 1;
    l.MaskType = static_cast<int32_t>(rng() % 4);
    l.MaskGradation = Pick(rng, {0, 30});
    p.maskStart = Pick(rng, {-60.0f, 0.0f, 10.0f});
    p.maskStop = Pick(rng, {45.0f, 80.0f, 200.0f});
  }
  p.lightDir = Pick(rng, {0, 45, 135, -100});
  p.lighting = Pick(rng, {0, 0, 60, -35});
  l.LightDirE.enable = static_cast<int32_t>(rng() % 2);
  p.hilightDir = Pick(rng, {30, -150});
  p.hilightOffset = Pick(rng, {0, 8, 20});
  p.hilightDensity = Pick(rng, {0, 0, 80, -50});
  l.LightDirD.enable = static_cast<int32_t>(rng() % 2);
  p.shadowDir = Pick(rng, {0, 60, 200, -45});
  p.shadowDensity = Pick(rng, {0, 0, 60, -80, 100});
  p.shadowOffset = Pick(rng, {0.0f, 5.0f, 13.7f, 45.0f, 150.0f});
  p.shadowDiffuse = Pick(rng, {0, 25, 100});
  l.ShadowType = static_cast<int32_t>(rng() % 2);
  l.ShadowGradate = Pick(rng, {100.0f, 40.0f});
  l.LightDirI.enable = static_cast<int32_t>(rng() % 2);
  p.ishadowDir = Pick(rng, {90, -30});
  p.ishadowDensity = Pick(rng, {0, 0, 70, -60});
  p.ishadowOffset = Pick(rng, {0.0f, 6.0f, 30.0f});
  p.ishadowDiffuse = Pick(rng, {0, 40});
  // The destination: transparent, or holding earlier pixels (transparent ones too).
  c.dest.assign(static_cast<size_t>(c.w) * c.h, 0u);
  if (rng() % 2 == 0)
    for (uint32_t& d : c.dest)
      d = Pick<uint32_t>(
          rng, {0u, 0x00123456u, 0xFF000000u | static_cast<uint32_t>(rng()), static_cast<uint32_t>(rng())});
  c.what = "seed " + std::to_string(seed);
  return c;
}

std::vector<uint32_t> Literal(const RandomLayer& c) {
  std::vector<uint32_t> out = c.dest;
  ApplyLayerEffects(c.layer, SourceView{c.source.data(), c.sw, c.sh}, c.p, out.data(), c.w, c.h, c.w,
                    KernelChoice::kLiteral);
  return out;
}

TEST(LayerEffectsCrop, FastChainLeavesTheLiteralPixels) {
  EffectScratch scratch;  // reused from layer to layer, as a worker keeps it
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    const RandomLayer c = MakeRandomLayer(seed);
    std::vector<uint32_t> fast = c.dest;
    // Half the time the source's bounds are handed over, as a render pass does.
    const SourceView source =
        seed % 2 == 0 ? SourceView{c.source.data(), c.sw, c.sh}
                      : SourceView{c.source.data(), c.sw, c.sh, FindAlphaBounds(c.source.data(), c.sw, c.sh)};
    ApplyLayerEffects(c.layer, source, c.p, fast.data(), c.w, c.h, c.w, KernelChoice::kFast, &scratch);
    ASSERT_EQ(fast, Literal(c)) << c.what;
  }
}

TEST(LayerEffectsCrop, OverTransparencyLeavesTheLiteralVisiblePixels) {
  EffectScratch scratch;
  for (uint32_t seed = 1000; seed < 1400; ++seed) {
    RandomLayer c = MakeRandomLayer(seed);
    c.dest.assign(c.dest.size(), 0u);
    const std::vector<uint32_t> literal = Literal(c);
    const LayerPixels got = ApplyLayerEffectsOverTransparency(
        c.layer, SourceView{c.source.data(), c.sw, c.sh}, c.p, c.w, c.h, scratch);
    for (int32_t y = 0; y < c.h; ++y)
      for (int32_t x = 0; x < c.w; ++x) {
        const uint32_t want = literal[static_cast<size_t>(y) * c.w + x];
        const bool inside = x >= got.rect.x0 && x < got.rect.x1 && y >= got.rect.y0 && y < got.rect.y1;
        const uint32_t have = inside ? got.Row(y)[x - got.rect.x0] : 0u;
        // Transparent pixels only need to be transparent.
        if ((want >> 24) == 0)
          ASSERT_EQ(have >> 24, 0u) << c.what << " at " << x << ", " << y;
        else
          ASSERT_EQ(have, want) << c.what << " at " << x << ", " << y;
      }
  }
}

}  // namespace
}  // namespace render
