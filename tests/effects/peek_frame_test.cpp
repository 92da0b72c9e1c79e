// One frame rendered ahead of a pass is that frame of the pass that follows, pixel for
// pixel; it leaves its layers for the pass (primitive drawn, frames still due).
#include "render/effects/peek_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/document.h"
#include "core/primitive_table.h"
#include "core/prompt.h"
#include "render/effects/published_frame.h"
#include "render/effects/renderer.h"

namespace render {
namespace {

std::vector<uint32_t> FrameOf(const PublishedFrame& f, int frame) {
  std::vector<uint32_t> out;
  const int i = frame - f.firstFrame;
  for (int y = 0; y < f.frameHeight; ++y)
    for (int x = 0; x < f.frameWidth; ++x) {
      const int px = f.horizontal ? i * f.frameWidth + x : x;
      const int py = f.horizontal ? y : i * f.frameHeight + y;
      out.push_back(f.pixels.pixels[static_cast<size_t>(py * f.pixels.width + px)]);
    }
  return out;
}

TEST(PeekFrame, IsTheFrameOfThePassThatFollows) {
  core::RecordingPrompt prompt;
  core::Document doc;
  doc.prompt = &prompt;
  doc.ClearLayers();
  doc.viewMode = core::kViewRender;
  doc.prefs.RenderFrames = 20;
  doc.prefs.OverSampling = 1;
  doc.prefs.OutputSizeX() = 16;
  doc.prefs.OutputSizeY() = 16;
  core::Layer* dial = doc.AppendLayer();
  dial->Primitive = core::kPrimCircleFill;
  dial->Zoom = {80.0f, 80.0f, 0, 0};
  core::Layer* pointer = doc.AppendLayer();
  pointer->Primitive = core::kPrimLine;
  pointer->PrimWidth = 6;
  pointer->PrimLength = 40;
  pointer->Angle = {-120.0f, 120.0f, 1, 0};
  Renderer r(doc);
  ASSERT_TRUE(r.SetupBuffers());
  ASSERT_EQ(r.RenderAllFrames(false, -1), PassEnd::kFinished);

  RenderScratch scratch;
  FinishedFrames finished;
  RenderSettings settings(1);
  EXPECT_EQ(RenderPeekFrame(doc, 7, 1, settings, scratch, finished), nullptr);  // nothing changed

  pointer->Angle.v1 = 30.0f;  // as an edit leaves it
  pointer->Dirty = 1;
  const std::shared_ptr<const PublishedFrame> peek = RenderPeekFrame(doc, 7, 2, settings, scratch, finished);
  ASSERT_NE(peek, nullptr);
  EXPECT_TRUE(peek->peek);
  EXPECT_EQ(peek->firstFrame, 7);
  EXPECT_EQ(peek->frames, 1);
  EXPECT_EQ(peek->sequenceFrames, 20);
  EXPECT_EQ(pointer->Dirty, kDirtyFramesOnly);
  EXPECT_EQ(dial->Dirty, 0);

  ASSERT_EQ(r.RenderAllFrames(false, -1), PassEnd::kFinished);
  const std::shared_ptr<const PublishedFrame> pass =
      MakePublishedFrame(doc.prefs, doc.viewMode, r.OutputStrip(), 2, 1);
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(FrameOf(*peek, 7), FrameOf(*pass, 7));
  // The pass drew every other frame with the edit too: the same strip as a pass from
  // nothing.
  const std::vector<uint32_t> strip = r.OutputStrip().pixels;
  doc.MarkAllDirty();
  ASSERT_EQ(r.RenderAllFrames(false, -1), PassEnd::kFinished);
  EXPECT_EQ(strip, r.OutputStrip().pixels);
  // A stopped peek leaves the marks as they were.
  pointer->Dirty = 1;
  settings.stop = [] { return true; };
  EXPECT_EQ(RenderPeekFrame(doc, 7, 3, settings, scratch, finished), nullptr);
  EXPECT_EQ(pointer->Dirty, 1);
}

}  // namespace
}  // namespace render
