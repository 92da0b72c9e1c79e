// A pass over a long strip publishes the frame the view shows ahead of the others; that
// frame is the one the pass publishes with all of them, pixel for pixel.
#include "render/effects/peek_frame.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "core/document.h"
#include "core/primitive_table.h"
#include "core/prompt.h"
#include "core/render_lock.h"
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

// Keeps every frame the render thread publishes; waits for the whole strip of a generation.
class Frames : public RenderObserver {
 public:
  void FramePublished(const std::shared_ptr<const PublishedFrame>& frame) override {
    std::lock_guard<std::mutex> lock(m_);
    all.push_back(frame);
    cv_.notify_all();
  }
  std::vector<std::shared_ptr<const PublishedFrame>> UntilStrip(uint64_t generation) {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] {
      for (const auto& f : all)
        if (!f->peek && f->generation == generation) return true;
      return false;
    });
    return all;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::shared_ptr<const PublishedFrame>> all;
};

TEST(PeekFrame, ComesFirstAndIsTheFrameOfThePass) {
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
  core::Layer* marker = doc.AppendLayer();  // a blue dot going round
  marker->Primitive = core::kPrimCircleFill;
  marker->ColR = 0;
  marker->ColB = 255;
  marker->Zoom = {20.0f, 20.0f, 0, 0};
  marker->LayerOffsetX = {-30.0f, 30.0f, 1, 0};
  core::Layer* cap = doc.AppendLayer();
  cap->Primitive = core::kPrimCircleFill;
  cap->Zoom = {10.0f, 10.0f, 0, 0};
  doc.currentLayer = 2;  // the marker, between the dial and the cap

  Frames frames;
  Renderer r(doc);
  r.SetObserver(&frames);
  r.SetFrameByFrameFallback(true);
  r.SetCurrentFrame(7);
  r.StartThread();
  r.RequestRender();
  frames.UntilStrip(0);
  doc.RaiseEditGeneration();  // an edit of the selected layer, as the editor makes it
  {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
    marker->Zoom.v1 = 40.0f;
    marker->Dirty = 1;
  }
  r.RequestRender();
  const auto all = frames.UntilStrip(1);
  r.StopThread();

  // Of the edit: the peek, then the strip; the strip before the edit shows another frame.
  std::shared_ptr<const PublishedFrame> before, peek, strip;
  for (const auto& f : all) {
    if (f->generation == 0 && !f->peek) before = f;
    if (f->generation == 1 && f->peek) peek = f;
    if (f->generation == 1 && !f->peek) {
      strip = f;
      EXPECT_NE(peek, nullptr) << "the strip came first";
    }
  }
  ASSERT_NE(before, nullptr);
  ASSERT_NE(peek, nullptr);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(peek->firstFrame, 7);
  EXPECT_EQ(peek->frames, 1);
  EXPECT_EQ(peek->sequenceFrames, 20);
  EXPECT_EQ(FrameOf(*peek, 7), FrameOf(*strip, 7));
  EXPECT_NE(FrameOf(*peek, 7), FrameOf(*before, 7));
}

}  // namespace
}  // namespace render
