#include "render/primitives/render_primitive.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "core/document.h"
#include "core/prompt.h"

namespace {

using render::RenderPrimitive;
using render::RenderPrimitiveInto;

struct DocFixture : ::testing::Test {
  core::Document doc;
  core::RecordingPrompt prompt;
  void SetUp() override {
    doc.prompt = &prompt;
    SetSize(32, 32, 0);
  }
  void SetSize(int w, int h, int overSampling) {
    doc.prefs.OutputSizeX() = w;
    doc.prefs.OutputSizeY() = h;
    doc.prefs.OverSampling = overSampling;
    doc.RecomputeDerivedSizes();
  }
  core::Layer& Add(int primitive) {
    core::Layer* l = doc.AppendLayer();
    l->Primitive = primitive;
    return *l;
  }
};

TEST_F(DocFixture, NoneLeavesTheRasterTransparentAndTheLayerDisabled) {
  core::Layer& l = Add(core::kPrimNone);
  RenderPrimitive(l, 0, 0);
  ASSERT_FALSE(l.SourceBitmap.Empty());
  for (uint32_t px : l.SourceBitmap.pixels) EXPECT_EQ(px, 0u);
  EXPECT_EQ(l.Enable, 0);
}

TEST_F(DocFixture, RasterSizesFollowTheOversampledGeometry) {
  SetSize(64, 64, 2);
  core::Layer& l = Add(core::kPrimCircleFill);
  RenderPrimitive(l, 0, 0);
  EXPECT_EQ(l.SourceWidth, 256);
  EXPECT_EQ(l.SourceHeight, 256);
  EXPECT_EQ(l.SourceBitmap.width, 256);
  EXPECT_EQ(l.SourceBitmap.height, 256);
  EXPECT_EQ(l.StripBitmap.width, doc.prefs.WorkStripWidth);
  EXPECT_EQ(l.StripBitmap.height, doc.prefs.WorkStripHeight);
  EXPECT_EQ(l.Enable, 1);
  EXPECT_EQ(l.SourceBitmap.At(128, 128), 0xFFFF0000u);

  // A frame-count change resizes only the strip; the strip follows it.
  doc.prefs.PreviewFrames = 7;
  doc.RecomputeDerivedSizes();
  RenderPrimitive(l, 0, 0);
  EXPECT_EQ(l.StripBitmap.height, doc.prefs.WorkStripHeight);
  EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(DocFixture, ZeroSizeLeavesBothRastersEmptyAndDisablesTheLayer) {
  core::Layer& l = Add(core::kPrimCircleFill);
  RenderPrimitive(l, 0, 0);
  ASSERT_EQ(l.Enable, 1);
  SetSize(0, 32, 0);
  RenderPrimitive(l, 0, 0);
  EXPECT_TRUE(l.SourceBitmap.Empty());
  EXPECT_TRUE(l.StripBitmap.Empty());
  EXPECT_EQ(l.Enable, 0);
  EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(DocFixture, OversizedGeometryIsRefusedWithErr) {
  core::Layer& l = Add(core::kPrimCircleFill);
  SetSize(30000, 30000, 2);
  RenderPrimitive(l, 0, 0);
  EXPECT_TRUE(l.SourceBitmap.Empty());
  EXPECT_EQ(l.Enable, 0);
  EXPECT_EQ(prompt.messages, QStringList{QStringLiteral("Err")});
}

TEST_F(DocFixture, EnableFollowsVisibilityAndSolo) {
  core::Layer& a = Add(core::kPrimCircle);
  core::Layer& b = Add(core::kPrimRect);
  RenderPrimitive(a, 0, 0);
  RenderPrimitive(b, 0, 0);
  EXPECT_EQ(a.Enable, 1);
  doc.Visible(a.index) = 0;
  RenderPrimitive(a, 0, 0);
  EXPECT_EQ(a.Enable, 0);
  doc.Visible(a.index) = 1;
  b.VisibleSolo = 1;
  RenderPrimitive(a, 0, 0);
  RenderPrimitive(b, 0, 0);
  EXPECT_EQ(a.Enable, 0) << "visible but another layer is soloed";
  EXPECT_EQ(b.Enable, 1);
}

TEST_F(DocFixture, UnknownTypeCodesDrawNothing) {
  core::Layer& l = Add(99);
  core::LayerBitmap target;
  ASSERT_TRUE(RenderPrimitiveInto(l, doc, target, 0, 0));
  for (uint32_t px : target.pixels) EXPECT_EQ(px, 0u);
}

TEST_F(DocFixture, RenderingIntoAScratchRasterMatchesAndLeavesTheLayerAlone) {
  for (int type = core::kPrimCircle; type <= core::kPrimVLines; ++type) {
    core::Layer& l = Add(type);
    l.PrimSpecular = 60;
    l.PrimEmboss = 30;
    core::LayerBitmap scratch;
    scratch.Allocate(3, 3);
    scratch.Fill(0xDEADBEEFu);  // wrong size and dirty: resized and cleared
    ASSERT_TRUE(RenderPrimitiveInto(l, doc, scratch, 0, 0));
    EXPECT_TRUE(l.SourceBitmap.Empty()) << "the layer's own raster is not touched";
    RenderPrimitive(l, 0, 0);
    EXPECT_EQ(scratch.pixels, l.SourceBitmap.pixels) << "type " << type;
    scratch.Fill(0xDEADBEEFu);
    ASSERT_TRUE(RenderPrimitiveInto(l, doc, scratch, 0, 0));
    EXPECT_EQ(scratch.pixels, l.SourceBitmap.pixels) << "same size: cleared before drawing";
  }
}

TEST_F(DocFixture, ThreadedRasterisingEqualsSingleThreaded) {
  SetSize(48, 40, 1);
  std::vector<core::Layer*> layers;
  for (int type = core::kPrimCircle; type <= core::kPrimVLines; ++type) {
    core::Layer& l = Add(type);
    l.PrimSpecular = 80;
    l.PrimTexture = 40;
    l.PrimAspect = 20;
    layers.push_back(&l);
  }
  std::vector<core::LayerBitmap> single(layers.size()), threaded(layers.size());
  for (size_t i = 0; i < layers.size(); ++i) RenderPrimitiveInto(*layers[i], doc, single[i], 0, 0);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < layers.size(); ++i)
    threads.emplace_back([&, i] { RenderPrimitiveInto(*layers[i], doc, threaded[i], 0, 0); });
  for (auto& t : threads) t.join();
  for (size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(single[i].pixels, threaded[i].pixels) << i;
}

// Several layers at once give what one layer after the other gives: rasters, strips and
// Enable, with a text, a hidden layer and a layer without a document among them.
TEST_F(DocFixture, RenderingLayersTogetherEqualsOneAfterTheOther) {
  SetSize(40, 36, 2);
  std::vector<core::Layer*> layers;
  for (int type = core::kPrimCircle; type <= core::kPrimText; ++type) {
    core::Layer& l = Add(type);
    l.PrimSpecular = 70;
    l.PrimEmboss = 25;
    l.PrimText = QStringLiteral("Ag");
    layers.push_back(&l);
  }
  doc.Visible(layers[2]->index) = 0;
  core::Layer orphan;
  orphan.Primitive = core::kPrimCircle;
  orphan.Enable = 1;
  layers.push_back(&orphan);

  std::vector<core::LayerBitmap> sources, strips;
  std::vector<int32_t> enables;
  for (core::Layer* l : layers) {
    RenderPrimitive(*l, 0, 0);
    sources.push_back(l->SourceBitmap);
    strips.push_back(l->StripBitmap);
    enables.push_back(l->Enable);
    l->SourceBitmap.Release();
    l->StripBitmap.Release();
    l->Enable = 1;
  }
  render::RenderPrimitives(layers, 6);
  for (size_t i = 0; i < layers.size(); ++i) {
    EXPECT_EQ(layers[i]->SourceBitmap.pixels, sources[i].pixels) << i;
    EXPECT_EQ(layers[i]->StripBitmap.width, strips[i].width) << i;
    EXPECT_EQ(layers[i]->StripBitmap.height, strips[i].height) << i;
    EXPECT_EQ(layers[i]->Enable, enables[i]) << i;
  }
  EXPECT_EQ(orphan.Enable, 0);
}

// A geometry too large for every layer: each is refused with its own "Err".
TEST_F(DocFixture, RenderingLayersTogetherRefusesEachOversizedLayer) {
  std::vector<core::Layer*> layers = {&Add(core::kPrimCircle), &Add(core::kPrimCircleFill)};
  SetSize(30000, 30000, 2);
  render::RenderPrimitives(layers, 4);
  for (core::Layer* l : layers) {
    EXPECT_TRUE(l->SourceBitmap.Empty());
    EXPECT_EQ(l->Enable, 0);
  }
  EXPECT_EQ(prompt.messages, (QStringList{QStringLiteral("Err"), QStringLiteral("Err")}));
}

// Out-of-range and degenerate parameters through the dispatcher, on degenerate rasters:
// every run must finish, be deterministic, and stay clean under the sanitizers.
TEST_F(DocFixture, DegenerateParametersGiveDefinedRasters) {
  struct Extreme {
    const char* what;
    void (*apply)(core::Layer&);
  };
  const Extreme extremes[] = {
      {"all zero",
       [](core::Layer& l) {
         l.PrimWidth = l.PrimLength = l.PrimStep = l.PrimDiffuse = l.PrimSpecWidth = 0;
         l.PrimAngleStep = 0;
       }},
      {"negative",
       [](core::Layer& l) {
         l.PrimWidth = l.PrimLength = l.PrimStep = l.PrimDiffuse = l.PrimRound = -50;
         l.PrimEmbossDiffuse = l.PrimSpecWidth = l.PrimAmbient = -50;
         l.PrimAngleStep = -30;
       }},
      {"huge",
       [](core::Layer& l) {
         l.PrimWidth = l.PrimLength = l.PrimStep = l.PrimDiffuse = l.PrimRound =
             std::numeric_limits<int>::max();
         l.PrimEmboss = l.PrimEmbossDiffuse = l.PrimSpecular = l.PrimLightDir =
             std::numeric_limits<int>::max();
         l.PrimSpecWidth = l.PrimAmbient = l.PrimAspect = std::numeric_limits<int>::max();
         l.ColR = 1000;
       }},
      {"most negative",
       [](core::Layer& l) {
         l.PrimWidth = l.PrimLength = l.PrimStep = l.PrimDiffuse = l.PrimRound =
             std::numeric_limits<int>::min();
         l.PrimEmboss = l.PrimEmbossDiffuse = l.PrimSpecular = l.PrimLightDir =
             std::numeric_limits<int>::min();
         l.PrimSpecWidth = l.PrimAmbient = l.PrimAspect = std::numeric_limits<int>::min();
         l.ColG = -7;
       }},
      {"stroke as wide as the shape",
       [](core::Layer& l) {
         l.PrimWidth = 100;
         l.PrimRound = 100;
         l.PrimDiffuse = 100;
         l.PrimEmboss = -100;
       }},
      {"not a number", [](core::Layer& l) { l.PrimAngleStep = std::numeric_limits<float>::quiet_NaN(); }},
      {"tiny step", [](core::Layer& l) { l.PrimAngleStep = 1e-30f; }},
  };
  for (auto [w, h] : {std::pair{1, 1}, {1, 5}, {5, 1}, {3, 3}, {16, 9}}) {
    SetSize(w, h, 0);
    for (const Extreme& e : extremes)
      for (int type = core::kPrimCircle; type <= core::kPrimVLines; ++type) {
        core::Layer& l = Add(type);
        e.apply(l);
        core::LayerBitmap a, b;
        ASSERT_TRUE(RenderPrimitiveInto(l, doc, a, 0, 0));
        ASSERT_TRUE(RenderPrimitiveInto(l, doc, b, 0, 0));
        EXPECT_EQ(a.pixels, b.pixels) << e.what << " type " << type;
        doc.RemoveLayerAt(l.index);
      }
  }
}

}  // namespace
