#include "render/effects/frame_geometry.h"

#include <gtest/gtest.h>

#include "core/document.h"

namespace render {
namespace {

TEST(FrameGeometry, StripSizesAndFramePlacement) {
  struct Case {
    int32_t outX, outY, frames, overSampling, horizontal;
    int32_t wfw, wfh, wsw, wsh;
    int32_t frame5x, frame5y;
  };
  const Case cases[] = {
      {64, 64, 31, 1, 0, 128, 128, 128, 3968, 0, 640},
      {64, 64, 31, 1, 1, 128, 128, 3968, 128, 640, 0},
      {64, 48, 6, 0, 0, 64, 48, 64, 288, 0, 240},
      {20, 10, 6, 2, 1, 80, 40, 480, 40, 400, 0},
  };
  for (const Case& c : cases) {
    core::Document doc;
    doc.viewMode = core::kViewRender;
    doc.prefs.RenderFrames = c.frames;
    doc.prefs.OverSampling = c.overSampling;
    doc.prefs.AlignHorizontal = c.horizontal;
    doc.prefs.OutputSizeX() = c.outX;
    doc.prefs.OutputSizeY() = c.outY;
    ComputeRenderSizes(doc);
    const core::Prefs& p = doc.prefs;
    EXPECT_EQ(p.FrameCount, c.frames);
    EXPECT_EQ(p.WorkFrameWidth, c.wfw);
    EXPECT_EQ(p.WorkFrameHeight, c.wfh);
    EXPECT_EQ(p.WorkStripWidth, c.wsw);
    EXPECT_EQ(p.WorkStripHeight, c.wsh);
    const FrameOrigin o = FrameOriginOf(p, 5);
    EXPECT_EQ(o.x, c.frame5x);
    EXPECT_EQ(o.y, c.frame5y);
    EXPECT_EQ(FrameOffset(p, 5), int64_t{c.frame5y} * c.wsw + c.frame5x);
  }
}

TEST(FrameGeometry, PreviewModeUsesThePreviewFrameCount) {
  core::Document doc;
  doc.viewMode = core::kViewPreview;
  doc.prefs.PreviewFrames = 5;
  doc.prefs.RenderFrames = 31;
  ComputeRenderSizes(doc);
  EXPECT_EQ(doc.prefs.FrameCount, 5);
  EXPECT_EQ(doc.prefs.WorkStripHeight, 160);
}

TEST(RenderBudget, RefusesBuffersBeyondTheLimits) {
  struct Case {
    int32_t outX, outY, frames, overSampling, layers;
    BudgetCheck expected;
  };
  const Case cases[] = {
      {1000, 1000, 31, 0, 3, BudgetCheck::kOk},                // 124 MB strips x 5
      {1000, 1000, 1000, 2, 1, BudgetCheck::kBufferTooLarge},  // 64 GB per strip
      {1000, 1000, 100, 0, 9, BudgetCheck::kTotalTooLarge},    // 400 MB x 11 strips
      {1000, 1000, 100, 0, 8, BudgetCheck::kOk},               // 400 MB x 10 strips
      {0, 32, 5, 0, 3, BudgetCheck::kOk},                      // nothing to allocate
  };
  for (const Case& c : cases) {
    core::Document doc;
    doc.viewMode = core::kViewRender;
    doc.prefs.RenderFrames = c.frames;
    doc.prefs.OverSampling = c.overSampling;
    doc.prefs.OutputSizeX() = c.outX;
    doc.prefs.OutputSizeY() = c.outY;
    ComputeRenderSizes(doc);
    EXPECT_EQ(CheckRenderBudget(doc.prefs, c.layers), c.expected) << c.outX << "x" << c.frames;
  }
  // Sizes that saturate the derived fields never wrap the byte count.
  EXPECT_EQ(BufferBytes(INT32_MAX, INT32_MAX), uint64_t{INT32_MAX} * INT32_MAX * 4);
  EXPECT_EQ(BufferBytes(int64_t{1} << 40, 1), UINT64_MAX);
  EXPECT_EQ(BufferBytes(-5, 10), 0u);
}

}  // namespace
}  // namespace render
