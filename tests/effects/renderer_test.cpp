#include "render/effects/renderer.h"
#include "render/effects/export_render.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/document.h"
#include "core/prompt.h"
#include "render/effects/layer_preview.h"

namespace render {
namespace {

// A 2 x 2 design of 3 frames (vertical strip 2 x 6) with two Image layers, so every
// output pixel can be worked out by hand. Red and black survive the colour model; white
// comes back as 0xFDFDFD (lightness is held below 252).
//  - bottom: red, red / white, transparent; alpha animated 100 -> 0 (100, 50, 0);
//  - top: transparent, half black / transparent, black; frame mask 50..100 (frames 1, 2).
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.prompt = &prompt;
    doc.ClearLayers();
    doc.viewMode = core::kViewRender;
    doc.prefs.RenderFrames = 3;
    doc.prefs.OutputSizeX() = 2;
    doc.prefs.OutputSizeY() = 2;
    bottom = AddImageLayer({0xFFFF0000u, 0xFFFF0000u, 0xFFFFFFFFu, 0x00000000u});
    bottom->Alpha = {100, 0, 1, 0};
    top = AddImageLayer({0x00000000u, 0x80000000u, 0x00000000u, 0xFF000000u});
    top->UseFMask = 1;
    top->FMaskStart = 50.0f;
    top->FMaskStop = 100.0f;
  }

  core::Layer* AddImageLayer(std::vector<uint32_t> picture) {
    core::Layer* l = doc.AppendLayer();
    EXPECT_NE(l, nullptr);
    l->Primitive = core::kPrimImage;
    l->Transparent = 0;  // the picture's own alpha
    EXPECT_TRUE(l->ImageSurface.Allocate(2, 2));
    l->ImageSurface.pixels = std::move(picture);
    l->SourceWidth = 2;
    l->SourceHeight = 2;
    return l;
  }

  std::vector<uint32_t> Frame(const core::LayerBitmap& strip, int f) {
    return std::vector<uint32_t>(strip.pixels.begin() + f * 4, strip.pixels.begin() + f * 4 + 4);
  }

  core::RecordingPrompt prompt;
  core::Document doc;
  core::Layer* bottom = nullptr;
  core::Layer* top = nullptr;
};

TEST_F(RendererTest, RendersEveryFrameOfEveryLayerIntoTheOutputStrip) {
  Renderer r(doc);
  ASSERT_TRUE(r.SetupBuffers());
  r.RenderAllFrames(false, -1);
  const core::LayerBitmap& out = r.OutputStrip();
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 6);
  EXPECT_EQ(Frame(out, 0), (std::vector<uint32_t>{0xFFFF0000u, 0xFFFF0000u, 0xFFFDFDFDu, 0x00000000u}));
  // Half black over half red: k = 127, t = 128 * 127 div 255 = 63, red = 255 * 127 * 127
  // div (127 * 127 + 128 * 255) = 84, alpha 255 - 63 = 192.
  EXPECT_EQ(Frame(out, 1), (std::vector<uint32_t>{0x7FFF0000u, 0xC0540000u, 0x7FFDFDFDu, 0xFF000000u}));
  EXPECT_EQ(Frame(out, 2), (std::vector<uint32_t>{0x00FFFFFFu, 0x80000000u, 0x00FFFFFFu, 0xFF000000u}));
  EXPECT_EQ(bottom->Dirty, 0);
  EXPECT_EQ(top->Dirty, 0);
  EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(RendererTest, OnlyDirtyLayersAreRenderedAgain) {
  Renderer r(doc);
  ASSERT_TRUE(r.SetupBuffers());
  r.RenderAllFrames(false, -1);
  bottom->ImageSurface.pixels[0] = 0xFF000000u;  // changed without marking the layer
  r.RenderAllFrames(false, -1);
  EXPECT_EQ(r.OutputStrip().pixels[0], 0xFFFF0000u);
  bottom->Dirty = 1;
  r.RenderAllFrames(false, -1);
  EXPECT_EQ(r.OutputStrip().pixels[0], 0xFF000000u);
}

TEST_F(RendererTest, SoloHidesEveryOtherLayer) {
  Renderer r(doc);
  ASSERT_TRUE(r.SetupBuffers());
  top->VisibleSolo = 1;
  doc.MarkAllDirty();
  r.RenderAllFrames(false, -1);
  EXPECT_EQ(bottom->Enable, 0);
  EXPECT_EQ(Frame(r.OutputStrip(), 0), (std::vector<uint32_t>(4, 0u)));
  EXPECT_EQ(Frame(r.OutputStrip(), 2),
            (std::vector<uint32_t>{0x00FFFFFFu, 0x80000000u, 0x00FFFFFFu, 0xFF000000u}));
}

TEST_F(RendererTest, ViewModeSwitchChangesTheFrameCountAndMarksAllDirty) {
  struct Observer : RenderObserver {
    void LayoutChanged(const BufferLayout& l) override { last = l; }
    BufferLayout last;
  } observer;
  Renderer r(doc);
  r.SetObserver(&observer);
  ASSERT_TRUE(r.SetupBuffers());
  r.RenderAllFrames(false, -1);
  r.SetViewMode(core::kViewPreview);
  EXPECT_EQ(doc.prefs.FrameCount, 5);
  EXPECT_EQ(r.OutputStrip().height, 10);
  EXPECT_EQ(observer.last.frames, 5);
  EXPECT_FALSE(observer.last.horizontal);
  EXPECT_NE(bottom->Dirty, 0);
  bottom->Dirty = 0;
  r.SetViewMode(core::kViewPreview);  // no change: nothing happens
  EXPECT_EQ(bottom->Dirty, 0);
}

TEST_F(RendererTest, ADesignTooLargeForMemoryIsRefusedWithAMessage) {
  doc.prefs.OutputSizeX() = 1000;
  doc.prefs.OutputSizeY() = 1000;
  doc.prefs.RenderFrames = 100000;
  Renderer r(doc);
  EXPECT_FALSE(r.SetupBuffers());
  ASSERT_EQ(prompt.messages.size(), 1);
  EXPECT_TRUE(prompt.messages[0].contains(QStringLiteral("too large")));
  EXPECT_TRUE(r.OutputStrip().Empty());
  EXPECT_TRUE(bottom->StripBitmap.Empty());
  r.RenderAllFrames(false, -1);  // nothing to render into: no crash, no allocation
  EXPECT_TRUE(bottom->StripBitmap.Empty());
}

// The export renders a copy in Render mode: the editor's renderer, its document's view
// mode, dirty marks and buffers stay as they were.
TEST_F(RendererTest, ExportRenderReturnsTheOutputSizeStripAndLeavesTheEditorAlone) {
  doc.viewMode = core::kViewPreview;
  doc.prefs.OverSampling = 1;
  Renderer r(doc);
  ASSERT_TRUE(r.SetupBuffers());
  r.RenderAllFrames(false, -1);
  const std::vector<uint32_t> live = r.OutputStrip().pixels;
  const core::LayerBitmap strip = RenderForExport(doc, ExportRenderRequest{true, -1, -1});
  EXPECT_EQ(strip.width, 2);
  EXPECT_EQ(strip.height, 6);  // RenderFrames, not PreviewFrames
  for (uint32_t p : strip.pixels) EXPECT_EQ(p >> 24, 255u);
  EXPECT_EQ(doc.viewMode, core::kViewPreview);
  EXPECT_EQ(doc.prefs.FrameCount, 5);
  EXPECT_EQ(r.OutputStrip().pixels, live);  // the editor's 5 oversampled preview frames
  EXPECT_EQ(bottom->Dirty, 0);
  EXPECT_EQ(bottom->StripBitmap.height, 20);

  doc.prefs.OverSampling = 0;
  const core::LayerBitmap one = RenderForExport(doc, ExportRenderRequest{false, 2, -1});
  ASSERT_EQ(one.width, 2);
  ASSERT_EQ(one.height, 2);
  EXPECT_EQ(one.pixels[3], 0xFF000000u);  // the top layer's black pixel of the last frame
  EXPECT_TRUE(RenderForExport(doc, ExportRenderRequest{false, 3, -1}).Empty());
}

TEST_F(RendererTest, LayerPreviewShowsTheFirstAndLastValuesOnGrey) {
  doc.prefs.OutputSizeX() = 2;
  doc.prefs.OutputSizeY() = 1;
  bottom->ImageSurface.Release();
  ASSERT_TRUE(bottom->ImageSurface.Allocate(2, 1));
  bottom->ImageSurface.pixels = {0xFFFF0000u, 0x00000000u};
  bottom->SourceWidth = 2;
  bottom->SourceHeight = 1;
  Renderer r(doc);
  ASSERT_TRUE(r.SetupBuffers());
  r.RenderAllFrames(false, -1);
  bottom->Enable = 0;  // drawn anyway: the preview forces it
  const LayerPreviewPanes panes = RenderLayerPreview(doc.prefs, *bottom);
  ASSERT_EQ(panes.from.width, 2);
  ASSERT_EQ(panes.from.height, 2);
  EXPECT_EQ(panes.horizontalScale, 100);
  EXPECT_EQ(panes.verticalScale, 200);
  // The frame sits at row (2 - 1) div 2 = 0 over 0xFF808080; row 1 is the pane's grey.
  EXPECT_EQ(panes.from.pixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFF808080u, 0xFF606060u, 0xFF606060u}));
  // Alpha 0 at the last frame leaves the grey.
  EXPECT_EQ(panes.to.pixels, (std::vector<uint32_t>{0xFF808080u, 0xFF808080u, 0xFF606060u, 0xFF606060u}));
}

TEST_F(RendererTest, BackgroundThreadRendersOnRequest) {
  struct Observer : RenderObserver {
    void PassFinished() override {
      std::lock_guard<std::mutex> lock(m);
      ++passes;
      cv.notify_all();
    }
    std::mutex m;
    std::condition_variable cv;
    int passes = 0;
  } observer;
  Renderer r(doc);
  r.SetObserver(&observer);
  ASSERT_TRUE(r.SetupBuffers());
  r.StartThread();
  r.RequestRender();
  {
    std::unique_lock<std::mutex> lock(observer.m);
    observer.cv.wait(lock, [&] { return observer.passes >= 1; });
  }
  r.StopThread();
  EXPECT_EQ(Frame(r.OutputStrip(), 0),
            (std::vector<uint32_t>{0xFFFF0000u, 0xFFFF0000u, 0xFFFDFDFDu, 0x00000000u}));
  // The published copy, premultiplied: 0x7FFF0000 shows as 0x7F7F0000.
  const std::shared_ptr<const PublishedFrame> frame = r.Published();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Frame(frame->pixels, 1)[0], 0x7F7F0000u);
}

}  // namespace
}  // namespace render
