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

// An export in bands holds its output (and room for the file) and a working set: refused
// only where those do not fit, and run on fewer workers where all of them would not.
TEST(RenderBudget, ExportInBandsFollowsTheOutputAndTheWorkingSet) {
  struct Case {
    int32_t outX, outY, frames, overSampling, layers, threads;
    BudgetCheck expected;
    int32_t workers;
  };
  const Case cases[] = {
      {128, 128, 128, 2, 6, 15, BudgetCheck::kOk, 15},               // the dial: 8 MiB output, 7 MiB a worker
      {512, 512, 200, 1, 10, 15, BudgetCheck::kOk, 15},              // 200 MiB output, 28 MiB a worker
      {1000, 1000, 100, 0, 9, 4, BudgetCheck::kOk, 4},               // strips would need 4.4 GB
      {1000, 1000, 1100, 0, 1, 4, BudgetCheck::kBufferTooLarge, 1},  // the output alone is 4.4 GB
      {1000, 1000, 550, 0, 1, 4, BudgetCheck::kTotalTooLarge, 1},    // 2.2 GB output and its file
      {4000, 4000, 10, 1, 2, 15, BudgetCheck::kOk, 1},               // 244 MiB working frames: one worker
      {4000, 4000, 10, 1, 5, 15, BudgetCheck::kTotalTooLarge, 1},
  };
  for (const Case& c : cases) {
    core::Document doc;
    doc.viewMode = core::kViewRender;
    doc.prefs.RenderFrames = c.frames;
    doc.prefs.OverSampling = c.overSampling;
    doc.prefs.OutputSizeX() = c.outX;
    doc.prefs.OutputSizeY() = c.outY;
    ComputeRenderSizes(doc);
    const std::string label =
        std::to_string(c.outX) + "x" + std::to_string(c.frames) + ", " + std::to_string(c.layers) + " layers";
    EXPECT_EQ(CheckExportBudget(doc.prefs, c.layers), c.expected) << label;
    if (c.expected == BudgetCheck::kOk) {
      const ExportWorkers w = PlanExportWorkers(doc.prefs, c.layers, false, c.threads);
      EXPECT_EQ(w.workers, c.workers) << label;
      const ExportNeeds n = ComputeExportNeeds(doc.prefs, c.layers, false);
      EXPECT_LE(n.fixed + n.perWorker * static_cast<uint64_t>(w.workers) + w.reuseBytes, kRenderMemoryLimit)
          << label;
    } else {
      EXPECT_TRUE(ExportBudgetMessage(c.expected, doc.prefs, c.layers).startsWith("The design is too large"))
          << label;
    }
  }
}

}  // namespace
}  // namespace render
