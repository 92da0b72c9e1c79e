// Drawing a region of the raster: every procedural primitive gives each pixel of the
// region exactly the value of the whole drawing, unless the whole drawing leaves it
// transparent, and leaves every other pixel as the caller cleared it.
#include "render/primitives/draw_region.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/primitive_table.h"
#include "core/prompt.h"
#include "render/primitives/render_primitive.h"

namespace {

using render::DrawRegion;

// Runs of marked columns, read back through Has().
std::vector<std::pair<int, int>> RunsByHas(const DrawRegion& r, int y, int from, int to) {
  std::vector<std::pair<int, int>> runs;
  for (int x = from; x < to; ++x) {
    if (!r.Has(x, y)) continue;
    if (!runs.empty() && runs.back().second == x)
      runs.back().second = x + 1;
    else
      runs.emplace_back(x, x + 1);
  }
  return runs;
}

TEST(DrawRegion, RunsAreTheMarkedColumnsAcrossWordBoundaries) {
  std::mt19937 rng(7);
  for (const int width : {1, 63, 64, 65, 200}) {
    DrawRegion region(width, 6);
    for (int i = 0; i < width; ++i) region.Mark(static_cast<int>(rng() % width), static_cast<int>(rng() % 6));
    region.MarkRun(2, 0, width);               // a whole row
    region.MarkRun(3, width / 2, width + 40);  // clipped to the raster
    region.Mark(-1, 0);                        // outside: ignored
    region.Mark(width, 5);
    for (int y = 0; y < 6; ++y)
      for (const auto& [from, to] :
           {std::pair{0, width}, std::pair{1, width - 1}, std::pair{width / 3, width}}) {
        std::vector<std::pair<int, int>> runs;
        region.ForEachRun(y, from, to, [&](int a, int b) { runs.emplace_back(a, b); });
        EXPECT_EQ(runs, RunsByHas(region, y, from, to)) << width << " wide, row " << y << ", from " << from;
      }
    EXPECT_EQ(RunsByHas(region, 2, 0, width), (std::vector<std::pair<int, int>>{{0, width}}));
  }
  const DrawRegion whole = DrawRegion::Whole(70, 3);
  for (int y = 0; y < 3; ++y)
    EXPECT_EQ(RunsByHas(whole, y, 0, 70), (std::vector<std::pair<int, int>>{{0, 70}}));
}

// Random parameters, in and beyond the ranges the editor offers.
void Randomize(core::Layer& l, std::mt19937& rng) {
  auto in = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1)); };
  l.ColR = in(0, 255);
  l.ColG = in(0, 255);
  l.ColB = in(0, 255);
  l.PrimAspect = in(-150, 150);
  l.PrimWidth = in(-20, 120);
  l.PrimLength = in(-20, 120);
  l.PrimStep = in(-5, 60);
  l.PrimRound = in(-10, 110);
  l.PrimAngleStep = static_cast<float>(in(-10, 95)) * 0.75f;
  l.PrimEmboss = in(-120, 120);
  l.PrimEmbossDiffuse = in(-20, 120);
  l.PrimDiffuse = in(-200, 150);
  l.PrimAmbient = in(-20, 120);
  l.PrimSpecWidth = in(-10, 110);
  l.PrimSpecular = in(-50, 150);
  l.PrimLightDir = in(-100, 100);
}

// A region of random runs and lattices, as strongly reduced layers read them.
DrawRegion RandomRegion(int w, int h, std::mt19937& rng) {
  DrawRegion region(w, h);
  const int step = 1 + static_cast<int>(rng() % 5);
  for (int y = static_cast<int>(rng() % step); y < h; y += step)
    for (int x = static_cast<int>(rng() % step); x < w; x += step) region.Mark(x, y);
  for (int i = 0; i < 6; ++i) {
    const int y = static_cast<int>(rng() % h), x0 = static_cast<int>(rng() % w);
    region.MarkRun(y, x0, x0 + static_cast<int>(rng() % 40));
  }
  return region;
}

TEST(DrawRegion, EveryProceduralPrimitiveDrawsItsRegionAsTheWholeRaster) {
  core::RecordingPrompt prompt;
  core::Document doc;
  doc.prompt = &prompt;
  core::Layer& layer = *doc.AppendLayer();
  std::mt19937 rng(31);
  for (int type = core::kPrimCircle; type <= core::kPrimVLines; ++type) {
    if (type == core::kPrimText) continue;
    layer.Primitive = type;
    for (int round = 0; round < 40; ++round) {
      doc.prefs.OutputSizeX() = 1 + static_cast<int>(rng() % 70);
      doc.prefs.OutputSizeY() = 1 + static_cast<int>(rng() % 70);
      doc.prefs.OverSampling = 0;
      doc.RecomputeDerivedSizes();
      Randomize(layer, rng);
      const int w = doc.prefs.WorkFrameWidth, h = doc.prefs.WorkFrameHeight;
      const std::string what = core::PrimitiveName(type).toStdString() + " " + std::to_string(w) + "x" +
                               std::to_string(h) + ", round " + std::to_string(round);

      core::LayerBitmap whole, part, covered;
      ASSERT_TRUE(render::RenderPrimitiveInto(layer, doc, whole, 0, 0));
      const DrawRegion region = round % 4 == 0 ? DrawRegion::Whole(w, h) : RandomRegion(w, h, rng);
      ASSERT_TRUE(render::RenderPrimitiveInto(layer, doc, part, 0, 0, 1 + round % 3, &region));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint32_t expected = whole.At(x, y), got = part.At(x, y);
          if (!region.Has(x, y)) {
            ASSERT_EQ(got, 0u) << what << ": pixel " << x << "," << y << " outside the region";
          } else if (got != expected) {
            // Left as cleared: only where the whole drawing is transparent too.
            ASSERT_EQ(got, 0u) << what << ": pixel " << x << "," << y;
            ASSERT_EQ(expected >> 24, 0u) << what << ": pixel " << x << "," << y << " left undrawn";
          }
        }
    }
  }
}

}  // namespace
