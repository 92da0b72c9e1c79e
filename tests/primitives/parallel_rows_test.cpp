#include "render/primitives/parallel_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "primitive_test_support.h"
#include "render/primitives/round_face_primitive.h"

namespace {

TEST(ParallelRows, EveryRowIsVisitedExactlyOnce) {
  for (int32_t height : {0, 1, 7, 8, 9, 100, 513}) {
    for (int32_t threads : {-1, 0, 1, 2, 3, 15, 200}) {
      std::vector<std::atomic<int>> visits(static_cast<size_t>(height));
      render::ParallelRows(height, threads, [&](int32_t first, int32_t last) {
        ASSERT_LE(0, first);
        ASSERT_LT(first, last);
        ASSERT_LE(last, height);
        for (int32_t y = first; y < last; ++y) visits[static_cast<size_t>(y)].fetch_add(1);
      });
      for (int32_t y = 0; y < height; ++y)
        ASSERT_EQ(visits[static_cast<size_t>(y)].load(), 1) << "height " << height << " threads " << threads;
    }
  }
}

// The round faces split over threads give the same pixels as on one thread, on a
// raster whose height is not a multiple of the band, with bevel, aspect and highlight.
TEST(ParallelRows, RoundFaceRowsSplitOverThreadsMatchOneThread) {
  core::LayerParams p = primtest::GreyParams(120);
  p.PrimSpecular = 60;
  p.PrimSpecWidth = 30;
  p.PrimEmboss = -35;
  p.PrimEmbossDiffuse = 40;
  p.PrimDiffuse = 10;
  p.PrimAspect = -20;
  p.PrimAmbient = 25;
  p.PrimLightDir = 3;
  for (int mode : {render::kRoundFaceFlat, render::kRoundFaceMetal, render::kRoundFaceSphere}) {
    primtest::TestRaster one(91, 67);
    render::DrawRoundFace(one.canvas, p, {}, mode, 1);
    for (int threads : {2, 5, 15}) {
      primtest::TestRaster split(91, 67);
      split.bitmap.Fill(0xDEADBEEFu);  // every pixel must be written
      render::DrawRoundFace(split.canvas, p, {}, mode, threads);
      EXPECT_EQ(split.bitmap.pixels, one.bitmap.pixels) << "mode " << mode << " threads " << threads;
    }
  }
}

}  // namespace
