#include "render/effects/render_all_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "core/document.h"
#include "core/notifier.h"
#include "render/effects/renderer.h"

namespace render {
namespace {

// Frames of a Text layer rendered on two threads, each with its own scratch raster,
// equal the frames rendered one after another into the layer's own source raster.
TEST(RenderAllFrames, FramesOfOneLayerRenderIdenticallyOnSeveralThreads) {
  core::Document doc;
  doc.ClearLayers();
  doc.viewMode = core::kViewRender;
  doc.prefs.RenderFrames = 6;
  doc.prefs.OutputSizeX() = 24;
  doc.prefs.OutputSizeY() = 16;
  core::Layer* text = doc.AppendLayer();
  ASSERT_NE(text, nullptr);
  text->Primitive = core::kPrimText;
  text->PrimFont = QStringLiteral("DejaVu Sans");
  text->PrimText = QStringLiteral("(1:99)");  // a number that changes with the frame
  text->Angle = {0.0f, 90.0f, 1, 0};
  Renderer r(doc);
  ASSERT_TRUE(r.SetupBuffers());
  r.RenderAllFrames(false, -1);
  const std::vector<uint32_t> serial = text->StripBitmap.pixels;
  const int64_t frameSize = int64_t{doc.prefs.WorkFrameWidth} * doc.prefs.WorkFrameHeight;
  ASSERT_NE(std::vector<uint32_t>(serial.begin(), serial.begin() + frameSize),
            std::vector<uint32_t>(serial.begin() + frameSize, serial.begin() + 2 * frameSize));

  text->StripBitmap.Fill(0);
  auto worker = [&](int first) {
    core::LayerBitmap scratch;
    for (int f = first; f < doc.prefs.FrameCount; f += 2)
      RenderLayerStripFrame(doc.prefs, *text, f, &scratch);
  };
  std::thread a(worker, 0), b(worker, 1);
  a.join();
  b.join();
  EXPECT_EQ(text->StripBitmap.pixels, serial);
}

TEST(RenderAllFrames, OneFrameLeavesTheOthersEmpty) {
  core::Document doc;
  doc.ClearLayers();
  doc.viewMode = core::kViewRender;
  doc.prefs.RenderFrames = 3;
  doc.prefs.OutputSizeX() = 4;
  doc.prefs.OutputSizeY() = 4;
  core::Layer* l = doc.AppendLayer();
  l->Primitive = core::kPrimRectFill;
  Renderer r(doc);
  ASSERT_TRUE(r.SetupBuffers());
  r.RenderAllFrames(false, 1);
  const core::LayerBitmap& out = r.OutputStrip();
  for (int y = 0; y < 12; ++y) {
    const bool inFrame1 = y >= 4 && y < 8;
    const uint32_t centre = out.At(2, y);
    EXPECT_EQ((centre >> 24) != 0, inFrame1) << y;
  }
}

// The progress a pass reports reaches every frame of every drawn layer, on one thread
// and on several, with the fast and the reference kernels.
TEST(RenderAllFrames, ReportsEveryFrameItDraws) {
  struct Progress : core::Notifier {
    void FramesRendered(int64_t done, int64_t total) override {
      std::lock_guard<std::mutex> lock(mutex);
      calls.emplace_back(done, total);
    }
    std::mutex mutex;
    std::vector<std::pair<int64_t, int64_t>> calls;
  };
  for (const auto kernels : {KernelChoice::kFast, KernelChoice::kLiteral})
    for (const int threads : {1, 3}) {
      SCOPED_TRACE(testing::Message()
                   << "threads " << threads << " literal " << (kernels == KernelChoice::kLiteral));
      core::Document doc;
      Progress progress;
      doc.notifier = &progress;
      doc.ClearLayers();
      doc.viewMode = core::kViewRender;
      doc.prefs.RenderFrames = 5;
      for (int i = 0; i < 2; ++i) {
        core::Layer* l = doc.AppendLayer();
        l->Primitive = core::kPrimRectFill;
        l->Angle = {0.0f, 90.0f, 1, 0};  // every frame differs, so none is a copy
      }
      Renderer r(doc);
      ASSERT_TRUE(r.SetupBuffers());
      progress.calls.clear();
      RenderAllFrames(doc, r.Buffers(), false, -1, RenderSettings{threads, kernels});
      ASSERT_FALSE(progress.calls.empty());
      std::vector<int64_t> done;
      for (const auto& [d, total] : progress.calls) {
        EXPECT_EQ(total, 10);
        done.push_back(d);
      }
      std::sort(done.begin(), done.end());
      EXPECT_EQ(done.back(), 10);
      EXPECT_TRUE(std::adjacent_find(done.begin(), done.end()) == done.end());  // each count once
    }
}

}  // namespace
}  // namespace render
