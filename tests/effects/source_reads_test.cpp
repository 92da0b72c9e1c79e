// The pixels a layer's frames read: a primitive drawn for them alone gives every sample of
// every frame exactly as the whole raster does.
#include "render/effects/source_reads.h"

#include <gtest/gtest.h>

#include <string>

#include "core/document.h"
#include "core/primitive_table.h"
#include "core/prompt.h"
#include "render/effects/layer_effects.h"
#include "render/effects/layer_frame.h"
#include "render/effects/reduction_radius.h"
#include "render/effects/sampling.h"
#include "render/primitives/render_primitive.h"

namespace render {
namespace {

struct SourceReadsTest : ::testing::Test {
  core::RecordingPrompt prompt;
  core::Document doc;
  core::Layer* layer = nullptr;

  void SetUp() override {
    doc.prompt = &prompt;
    doc.ClearLayers();
    doc.prefs.OutputSizeX() = 60;
    doc.prefs.OutputSizeY() = 48;
    doc.prefs.OverSampling = 2;
    doc.prefs.PreviewFrames = 5;
    doc.RecomputeDerivedSizes();
    layer = doc.AppendLayer();
    layer->Primitive = core::kPrimMetalCircle;
    layer->PrimEmboss = 30;
  }
  int W() const { return doc.prefs.WorkFrameWidth; }
  int H() const { return doc.prefs.WorkFrameHeight; }
  bool Find(DrawRegion* region) const {
    return FindSourceReads(*layer, W(), H(), W(), H(), 0, doc.prefs.FrameCount, doc.prefs.FrameCount, region);
  }

  // Every sample of every pass of every frame taken from the raster drawn for the region
  // alone equals the one taken from the whole raster (both transparent counts as equal).
  void ExpectSamplesAsFromTheWholeRaster(const DrawRegion& region, const std::string& what) {
    core::LayerBitmap whole, part;
    ASSERT_TRUE(RenderPrimitiveInto(*layer, doc, whole, 0, 0));
    ASSERT_TRUE(RenderPrimitiveInto(*layer, doc, part, 0, 0, 1, &region));
    const SourceView a(whole.pixels.data(), W(), H()), b(part.pixels.data(), W(), H());
    const int count = doc.prefs.FrameCount;
    for (int frame = 0; frame < count; ++frame) {
      const PassPlan plan = PlanPasses(*layer, frame, count);
      for (int k = 0; k < plan.passes; ++k) {
        const LayerFrameParams p =
            EvaluateLayerParams(*layer, doc.curves, plan.firstIndex + k, plan.passCount);
        const Matrix3 m = LayoutMatrix(p, layer->KeepDir != 0, W(), H(), W(), H());
        const int32_t r = ReductionRadius(W(), H(), W(), H(), p.zoomX);
        for (int y = 0; y < H(); ++y)
          for (int x = 0; x < W(); ++x) {
            double qx, qy;
            m.Apply(x + 0.5, y + 0.5, qx, qy);
            // Samples that cannot reach the source are transparent from either.
            if (qx < -r - 2 || qy < -r - 2 || qx > W() + r + 2 || qy > H() + r + 2) continue;
            const uint32_t sa = SampleSource(a, qx, qy, r, EdgeColor(a));
            const uint32_t sb = SampleSource(b, qx, qy, r, EdgeColor(b));
            if ((sa >> 24) == 0 && (sb >> 24) == 0) continue;
            ASSERT_EQ(sa, sb) << what << ": frame " << frame << " pass " << k << " pixel " << x << "," << y;
          }
      }
    }
  }
};

TEST_F(SourceReadsTest, ShrunkLayersReadALatticeThatHoldsEverySample) {
  struct Case {
    const char* what;
    float zoom;
    float angleFrom, angleTo;  // animated when they differ
    float offsetFrom, offsetTo;
    int unfoldSteps;  // 0: no unfold
  };
  const Case cases[] = {
      {"bilinear", 28, 0, 0, 0, 0, 0},
      {"thinned box filter", 3, 0, 0, 0, 0, 0},
      {"turned and moved", 4, 35, 35, -20, -20, 0},
      {"turning over five frames", 2, -90, 90, 10, 10, 0},
      {"three unfolded steps moving", 2.5f, 0, 0, -40, 40, 3},
  };
  for (const Case& c : cases) {
    layer->Zoom = {c.zoom, c.zoom, 0, 0};
    layer->Angle = {c.angleFrom, c.angleTo, c.angleFrom != c.angleTo ? 1 : 0, 0};
    layer->LayerOffsetX = {c.offsetFrom, c.offsetTo, c.offsetFrom != c.offsetTo ? 1 : 0, 0};
    layer->Unfold = c.unfoldSteps > 0 ? 1 : 0;
    layer->AnimStep = c.unfoldSteps;
    DrawRegion region;
    ASSERT_TRUE(Find(&region)) << c.what;
    int marked = 0;
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x) marked += region.Has(x, y) ? 1 : 0;
    EXPECT_LT(marked * 2, W() * H()) << c.what;
    ExpectSamplesAsFromTheWholeRaster(region, c.what);
  }
}

TEST_F(SourceReadsTest, NoRegionWhereItWouldNotPay) {
  DrawRegion region;
  layer->Zoom = {60.0f, 60.0f, 0, 0};  // reads most of the raster
  EXPECT_FALSE(Find(&region));
  layer->Zoom = {3.0f, 3.0f, 0, 0};
  doc.prefs.PreviewFrames = 40;  // a layout per frame, forty of them
  doc.RecomputeDerivedSizes();
  layer->Angle = {0.0f, 300.0f, 1, 0};
  EXPECT_FALSE(Find(&region));
  layer->Angle = {0.0f, 0.0f, 0, 0};
  EXPECT_TRUE(Find(&region));
  layer->Primitive = core::kPrimText;  // drawn per pass
  EXPECT_FALSE(Find(&region));
}

}  // namespace
}  // namespace render
