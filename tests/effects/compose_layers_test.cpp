#include "render/effects/compose_layers.h"

#include <gtest/gtest.h>

#include "core/document.h"
#include "render/effects/blend_over.h"
#include "render/effects/display_strip.h"

namespace render {
namespace {

TEST(ComposeOver, PixelRules) {
  struct Case {
    uint32_t dst, src, expected;
  };
  const Case cases[] = {
      {0x00000000u, 0x80FF0000u, 0x80FF0000u},  // over transparent: copied with its own alpha
      {0x00FFFFFFu, 0x01FF0000u, 0x01FF0000u},
      {0xFF00FF00u, 0xFFFF0000u, 0xFFFF0000u},                          // opaque replaces
      {0x8000FF00u, 0x00FF0000u, 0x8000FF00u},                          // transparent changes nothing
      {0xFF0000FFu, 0x80FF0000u, BlendOver(0xFF0000FFu, 0x80FF0000u)},  // blended
  };
  for (const Case& c : cases) {
    uint32_t d = c.dst;
    ComposeOver(&d, &c.src, 1);
    EXPECT_EQ(d, c.expected) << std::hex << c.dst << " " << c.src;
  }
  // Half red over opaque blue, worked by hand: k = 127, t = 0, n = 127*255 + 128*255.
  EXPECT_EQ(BlendOver(0xFF0000FFu, 0x80FF0000u), 0xFF80007Fu);
}

TEST(DisplayStrip, Premultiplies) {
  struct Case {
    uint32_t in, out;
  };
  const Case cases[] = {{0xFF123456u, 0xFF123456u},
                        {0x80FFFFFFu, 0x80808080u},
                        {0x00FFFFFFu, 0x00000000u},
                        {0x40804020u, 0x40201008u}};
  for (const Case& c : cases) {
    uint32_t out = 0;
    WriteDisplayStrip(&out, &c.in, 1);
    EXPECT_EQ(out, c.out) << std::hex << c.in;
  }
}

// Two one-pixel-wide layers over 3 pixels composed with and without background.
class ComposeLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.ClearLayers();
    doc.prefs.BkColorR = 0x10;
    doc.prefs.BkColorG = 0x20;
    doc.prefs.BkColorB = 0x30;
    for (uint32_t px : {0u, 1u}) {
      (void)px;
      core::Layer* l = doc.AppendLayer();
      ASSERT_NE(l, nullptr);
      l->Enable = 1;
      ASSERT_TRUE(l->StripBitmap.Allocate(3, 1));
    }
    ASSERT_TRUE(out.OutputStrip.Allocate(3, 1));
    ASSERT_TRUE(out.DisplayStrip.Allocate(3, 1));
    // Bottom: opaque green, nothing, half red. Top: nothing, half blue, opaque white.
    doc.layers[0]->StripBitmap.pixels = {0xFF00FF00u, 0x00000000u, 0x80FF0000u};
    doc.layers[1]->StripBitmap.pixels = {0x00000000u, 0x800000FFu, 0xFFFFFFFFu};
  }
  core::Document doc;
  OutputBuffers out;
};

TEST_F(ComposeLayersTest, TransparentBackgroundKeepsUncoveredPixelsTransparent) {
  ComposeLayers(doc, out, false);
  EXPECT_EQ(out.OutputStrip.pixels, (std::vector<uint32_t>{0xFF00FF00u, 0x800000FFu, 0xFFFFFFFFu}));
  EXPECT_EQ(out.DisplayStrip.pixels[1], 0x80000080u);
}

TEST_F(ComposeLayersTest, OpaqueBackgroundMakesEveryPixelOpaque) {
  doc.layers[1]->Enable = 0;  // a disabled layer is not drawn
  ComposeLayers(doc, out, true);
  const uint32_t bg = 0xFF102030u;
  EXPECT_EQ(out.OutputStrip.pixels, (std::vector<uint32_t>{0xFF00FF00u, bg, BlendOver(bg, 0x80FF0000u)}));
  for (uint32_t p : out.OutputStrip.pixels) EXPECT_EQ(p >> 24, 255u);
  EXPECT_EQ(out.DisplayStrip.pixels, out.OutputStrip.pixels);
}

}  // namespace
}  // namespace render
