#include "render/effects/render_all_frames.h"

#include <gtest/gtest.h>

#include <atomic>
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

// Three layers over six frames of 8 x 8, oversampled twice: a static rectangle (its
// frames are copies of one), a turning line and a fading disc.
void BuildStopDesign(core::Document& doc) {
  doc.ClearLayers();
  doc.viewMode = core::kViewRender;
  doc.prefs.RenderFrames = 6;
  doc.prefs.OutputSizeX() = 8;
  doc.prefs.OutputSizeY() = 8;
  doc.prefs.OverSampling = 1;
  core::Layer* rect = doc.AppendLayer();
  rect->Primitive = core::kPrimRectFill;
  rect->Zoom = {50.0f, 50.0f, 0, 0};
  core::Layer* line = doc.AppendLayer();
  line->Primitive = core::kPrimLine;
  line->PrimWidth = 80;
  line->Angle = {0.0f, 150.0f, 1, 0};
  core::Layer* disc = doc.AppendLayer();
  disc->Primitive = core::kPrimCircleFill;
  disc->Alpha = {100, 20, 1, 0};
}

// A pass told to stop before its frames are all rendered leaves every layer it took dirty
// (frames only, once the primitives are drawn) and composes nothing; told to stop once
// they are, it keeps the finished strips and their clean marks. Either way the next pass
// completes with the pixels of a pass that was never stopped, and reports its progress
// up to the total.
TEST(RenderAllFrames, AStoppedPassLeavesItsLayersToTheNextOne) {
  core::Document doc;
  BuildStopDesign(doc);
  Renderer r(doc);
  ASSERT_TRUE(r.SetupBuffers());
  ASSERT_EQ(r.RenderAllFrames(false, -1), PassEnd::kFinished);
  const std::vector<uint32_t> reference = r.OutputStrip().pixels;
  std::vector<std::vector<uint32_t>> strips;
  for (const auto& layer : doc.layers) strips.push_back(layer->StripBitmap.pixels);
  constexpr uint32_t kUntouched = 0x12345678u;
  constexpr int kAll = -1;  // stop once every frame is rendered
  RenderScratch scratch;

  struct Case {
    RenderSettings settings;
    int stopAfterFrames;  // frames reported before the stop answers true
  };
  const Case cases[] = {
      {{1, KernelChoice::kLiteral}, 0}, {{1, KernelChoice::kLiteral}, 4}, {{1, KernelChoice::kLiteral}, kAll},
      {{1, KernelChoice::kFast}, 0},    {{1, KernelChoice::kFast}, 4},    {{1, KernelChoice::kFast}, kAll},
      {{3, KernelChoice::kFast}, 0},    {{3, KernelChoice::kFast}, 7},    {{3, KernelChoice::kFast}, kAll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "threads " << c.settings.threads << ", literal "
                                    << (c.settings.kernels == KernelChoice::kLiteral) << ", stop after "
                                    << c.stopAfterFrames);
    doc.MarkAllDirty();
    r.Buffers().OutputStrip.Fill(kUntouched);
    std::atomic<int32_t> done{0}, total{-1};
    RenderSettings stopping = c.settings;
    stopping.progress = [&](int32_t d, int32_t t) {
      int32_t seen = done.load();
      while (d > seen && !done.compare_exchange_weak(seen, d)) {
      }
      total = t;
    };
    stopping.stop = [&] {
      const int32_t t = total.load();
      return c.stopAfterFrames == kAll ? t >= 0 && done.load() >= t : done.load() >= c.stopAfterFrames;
    };
    FinishedFrames finished;
    ASSERT_EQ(RenderAllFrames(doc, r.Buffers(), false, -1, stopping, scratch, finished), PassEnd::kStopped);
    if (c.stopAfterFrames == kAll) {
      for (size_t i = 0; i < doc.layers.size(); ++i) {
        EXPECT_EQ(doc.layers[i]->Dirty, 0) << i;
        EXPECT_EQ(doc.layers[i]->StripBitmap.pixels, strips[i]) << i;
      }
    } else {
      EXPECT_LT(done.load(), 18);
      const bool fast = c.settings.kernels == KernelChoice::kFast;
      for (const auto& layer : doc.layers) {
        EXPECT_NE(layer->Dirty, 0);
        // The fast pass draws every primitive before the first frame.
        if (fast) {
          EXPECT_EQ(layer->Dirty, c.stopAfterFrames == 0 ? 1 : kDirtyFramesOnly);
        }
      }
      EXPECT_EQ(r.OutputStrip().pixels, std::vector<uint32_t>(reference.size(), kUntouched));
    }

    RenderSettings plain = c.settings;
    done = 0;
    total = -1;
    plain.progress = stopping.progress;
    ASSERT_EQ(RenderAllFrames(doc, r.Buffers(), false, -1, plain, scratch, finished), PassEnd::kFinished);
    EXPECT_TRUE(finished.frames.empty());
    EXPECT_EQ(r.OutputStrip().pixels, reference);
    for (const auto& layer : doc.layers) EXPECT_EQ(layer->Dirty, 0);
    if (c.stopAfterFrames != kAll) {
      EXPECT_EQ(total.load(), 18);  // six frames of three layers
      EXPECT_EQ(done.load(), 18);
    }
  }
}

// The frames a stopped pass finished are kept by the next pass only where it would draw
// the same pixels: not for a layer edited since, nor where a new frame count puts other
// frames at the same places.
TEST(RenderAllFrames, FramesLeftByAStoppedPassAreKeptOnlyWhereNothingChanged) {
  struct Case {
    const char* name;
    void (*change)(core::Document&);
  };
  const Case cases[] = {
      {"nothing", [](core::Document&) {}},
      {"the disc's colour",
       [](core::Document& d) {
         d.layers[2]->ColG = 200;
         d.layers[2]->Dirty = 1;
       }},
      {"the frame count", [](core::Document& d) { d.prefs.RenderFrames = 4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::Document doc;
    BuildStopDesign(doc);
    Renderer r(doc);
    ASSERT_TRUE(r.SetupBuffers());
    RenderScratch scratch;
    FinishedFrames finished;
    std::atomic<int32_t> done{0};
    RenderSettings stopping{3, KernelChoice::kFast};
    stopping.progress = [&](int32_t d, int32_t) {
      int32_t seen = done.load();
      while (d > seen && !done.compare_exchange_weak(seen, d)) {
      }
    };
    stopping.stop = [&] { return done.load() >= 9; };
    ASSERT_EQ(RenderAllFrames(doc, r.Buffers(), false, -1, stopping, scratch, finished), PassEnd::kStopped);
    EXPECT_FALSE(finished.frames.empty());

    c.change(doc);
    ASSERT_TRUE(r.SetupBuffers());  // no change of geometry, or frames moved within the same memory
    ASSERT_EQ(RenderAllFrames(doc, r.Buffers(), false, -1, RenderSettings{3, KernelChoice::kFast}, scratch,
                              finished),
              PassEnd::kFinished);

    core::Document fresh;
    BuildStopDesign(fresh);
    c.change(fresh);
    Renderer expected(fresh);
    ASSERT_TRUE(expected.SetupBuffers());
    expected.RenderAllFrames(false, -1, RenderSettings{1, KernelChoice::kLiteral});
    EXPECT_EQ(r.OutputStrip().pixels, expected.OutputStrip().pixels);
  }
}

}  // namespace
}  // namespace render
