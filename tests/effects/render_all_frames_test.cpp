#include "render/effects/render_all_frames.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/document.h"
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

}  // namespace
}  // namespace render
