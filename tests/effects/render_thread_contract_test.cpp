// The render thread against edits: passes that stop when an edit arrives, the frames it
// publishes for the window, buffers that follow the document's geometry, and a painter
// that reads published frames while passes run (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "core/document.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "render/effects/export_render.h"
#include "render/effects/queued_render_observer.h"
#include "render/effects/renderer.h"

namespace render {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Waits until `done` holds. Not a timing check: the limit only keeps a broken build from
// hanging.
template <typename Condition>
void WaitUntil(Condition done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) {
      ADD_FAILURE() << "gave up waiting";
      return;
    }
    std::this_thread::yield();
  }
}

// Collects what the renderer reports, from the render thread, and lets the test wait.
class Recorder : public RenderObserver {
 public:
  void LayoutChanged(const BufferLayout& layout) override {
    std::lock_guard<std::mutex> lock(m_);
    layouts.push_back(layout);
    if (onLayout) onLayout();
  }
  void FramePublished(const std::shared_ptr<const PublishedFrame>& frame) override {
    std::lock_guard<std::mutex> lock(m_);
    frames.push_back(frame);
    cv_.notify_all();
  }
  // The first frame published for `generation` or a later one.
  std::shared_ptr<const PublishedFrame> WaitFor(uint64_t generation) {
    std::unique_lock<std::mutex> lock(m_);
    std::shared_ptr<const PublishedFrame> found;
    cv_.wait(lock, [&] {
      for (const auto& f : frames)
        if (f->generation >= generation) {
          found = f;
          return true;
        }
      return false;
    });
    return found;
  }
  size_t FrameCount() {
    std::lock_guard<std::mutex> lock(m_);
    return frames.size();
  }
  std::vector<BufferLayout> Layouts() {
    std::lock_guard<std::mutex> lock(m_);
    return layouts;
  }

  std::function<void()> onLayout;  // set before the thread starts
  std::vector<std::shared_ptr<const PublishedFrame>> frames;

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<BufferLayout> layouts;
};

// Three layers, 6 render frames and 3 preview frames of 8 x 6, oversampled twice.
void BuildDesign(core::Document& doc) {
  Lock lock(core::RenderLock(doc));
  doc.ClearLayers();
  doc.viewMode = core::kViewRender;
  doc.prefs.RenderFrames = 6;
  doc.prefs.PreviewFrames = 3;
  doc.prefs.OutputSizeX() = 8;
  doc.prefs.OutputSizeY() = 6;
  doc.prefs.OverSampling = 1;
  core::Layer* rect = doc.AppendLayer();
  rect->Primitive = core::kPrimRectFill;
  rect->Zoom = {60.0f, 60.0f, 0, 0};
  core::Layer* line = doc.AppendLayer();
  line->Primitive = core::kPrimLine;
  line->PrimWidth = 80;
  line->Angle = {-90.0f, 90.0f, 1, 0};
  core::Layer* disc = doc.AppendLayer();
  disc->Primitive = core::kPrimCircleFill;
  disc->Zoom = {40.0f, 40.0f, 0, 0};
  disc->Alpha = {100, 30, 1, 0};
}

// What a single-threaded render of a copy of the design shows, as the window gets it.
std::shared_ptr<const PublishedFrame> RenderAlone(const core::Document& doc, uint64_t generation) {
  std::unique_ptr<core::Document> copy;
  {
    Lock lock(core::RenderLock(doc));
    copy = core::CloneDocument(doc);
  }
  Renderer r(*copy);
  EXPECT_TRUE(r.SetupBuffers());
  EXPECT_EQ(r.RenderAllFrames(false, -1, RenderSettings{1, KernelChoice::kFast}), PassEnd::kFinished);
  return MakePublishedFrame(copy->prefs, copy->viewMode, r.OutputStrip(), generation, 1);
}

void ExpectSameFrame(const PublishedFrame& actual, const PublishedFrame& expected) {
  EXPECT_EQ(actual.generation, expected.generation);
  EXPECT_EQ(actual.viewMode, expected.viewMode);
  EXPECT_EQ(actual.frames, expected.frames);
  EXPECT_EQ(actual.frameWidth, expected.frameWidth);
  EXPECT_EQ(actual.frameHeight, expected.frameHeight);
  EXPECT_EQ(actual.horizontal, expected.horizontal);
  EXPECT_EQ(actual.pixels.width, expected.pixels.width);
  EXPECT_EQ(actual.pixels.height, expected.pixels.height);
  EXPECT_TRUE(actual.pixels.pixels == expected.pixels.pixels) << "generation " << actual.generation;
}

class RenderThreadContract : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.prompt = &prompt;
    BuildDesign(doc);
    renderer.SetObserver(&recorder);
  }
  // An edit as the editor makes one: the generation raised before the lock, the change
  // under it, the render requested after it.
  template <typename Change>
  uint64_t Edit(Change change) {
    doc.RaiseEditGeneration();
    {
      Lock lock(core::RenderLock(doc));
      change();
    }
    renderer.RequestRender();
    return doc.EditGeneration();
  }

  core::RecordingPrompt prompt;
  core::Document doc;
  Recorder recorder;
  Renderer renderer{doc};
};

// The first pass sets the buffers up itself (nobody did) and publishes the frame the
// window paints: the strip at output size, premultiplied, with its layout.
TEST_F(RenderThreadContract, TheFirstPassSetsUpTheBuffersAndPublishesTheStrip) {
  EXPECT_EQ(renderer.Published(), nullptr);
  renderer.StartThread();
  renderer.RequestRender();
  const auto frame = recorder.WaitFor(0);
  renderer.StopThread();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(renderer.Published(), frame);
  ExpectSameFrame(*frame, *RenderAlone(doc, 0));
  EXPECT_EQ(frame->pixels.width, 8);
  EXPECT_EQ(frame->pixels.height, 36);
  EXPECT_EQ(frame->frames, 6);
  EXPECT_FALSE(frame->horizontal);
  EXPECT_EQ(frame->viewMode, core::kViewRender);
  ASSERT_EQ(recorder.Layouts().size(), 1u);
  EXPECT_EQ(recorder.Layouts()[0].frames, 6);
}

// A pass that sees the generation raised stops, publishes nothing and leaves its layers
// dirty; the edit's request starts the pass that completes.
TEST_F(RenderThreadContract, AnEditStopsThePassAndTheNextOneCompletes) {
  // Raised from inside the pass, while it sets up its buffers: like an edit that comes
  // while the pass runs.
  recorder.onLayout = [this] { doc.RaiseEditGeneration(); };
  renderer.StartThread();
  renderer.RequestRender();
  WaitUntil([this] { return renderer.Thread().StoppedPassCount() >= 1; });
  EXPECT_EQ(renderer.Published(), nullptr);
  {
    Lock lock(core::RenderLock(doc));
    for (const auto& layer : doc.layers) EXPECT_EQ(layer->Dirty, 1);
  }
  renderer.RequestRender();  // the edit's request, once its change is made
  const auto frame = recorder.WaitFor(1);
  renderer.StopThread();
  EXPECT_EQ(frame->generation, 1u);
  EXPECT_EQ(recorder.FrameCount(), 1u);
  EXPECT_EQ(renderer.Thread().PassCount(), 2u);
  EXPECT_EQ(renderer.Thread().StoppedPassCount(), 1u);
  ExpectSameFrame(*frame, *RenderAlone(doc, 1));
}

// A wake-up that finds the generation raised but not yet requested (an edit on its way
// to the lock) renders nothing until the edit's request, also when more wake-ups from
// before the edit come meanwhile: no frame of the old design is published under the new
// generation.
TEST_F(RenderThreadContract, APassWaitsForAnEditOnItsWay) {
  renderer.Thread().SetRetryLimit(std::chrono::hours(1));
  renderer.StartThread();
  renderer.RequestRender();
  recorder.WaitFor(0);
  doc.RaiseEditGeneration();
  renderer.Thread().Wake();  // wake-ups from before the edit
  WaitUntil([this] { return renderer.Thread().RetryCount() >= 1; });
  renderer.Thread().Wake();
  WaitUntil([this] { return renderer.Thread().RetryCount() >= 2; });
  EXPECT_EQ(renderer.Thread().RetryCount(), 2u);
  {
    Lock lock(core::RenderLock(doc));
    doc.layers[2]->ColR = 0;
    doc.layers[2]->Dirty = 1;
  }
  renderer.RequestRender();
  const auto frame = recorder.WaitFor(1);
  renderer.StopThread();
  EXPECT_EQ(renderer.Thread().PassCount(), 2u);
  EXPECT_EQ(recorder.FrameCount(), 2u);
  ExpectSameFrame(*frame, *RenderAlone(doc, 1));
}

// An edit may change the view mode, the frame size or the alignment without the
// renderer: the next pass finds its buffers of another geometry, sets them up and
// reports the new layout. (A change of the view mode alone keeps the drawn primitives of
// the layers the edit did not touch.)
TEST_F(RenderThreadContract, TheBuffersFollowTheDocumentsGeometry) {
  renderer.StartThread();
  renderer.RequestRender();
  recorder.WaitFor(0);
  struct Case {
    int32_t viewMode;
    int32_t width;
    int32_t align;
    int32_t frames, stripWidth, stripHeight;  // at output size
  };
  const Case cases[] = {
      {core::kViewPreview, 8, 0, 3, 8, 18},
      {core::kViewPreview, 5, 1, 3, 15, 6},
      {core::kViewRender, 5, 1, 6, 30, 6},
  };
  int32_t colour = 0;
  for (const Case& c : cases) {
    const uint64_t g = Edit([&] {
      doc.viewMode = c.viewMode;
      doc.prefs.OutputSizeX() = c.width;
      doc.prefs.AlignHorizontal = c.align;
      doc.layers[1]->ColB = colour += 60;
      doc.layers[1]->Dirty = 1;
    });
    const auto frame = recorder.WaitFor(g);
    EXPECT_EQ(frame->viewMode, c.viewMode);
    EXPECT_EQ(frame->frames, c.frames);
    EXPECT_EQ(frame->horizontal, c.align == 1);
    EXPECT_EQ(frame->pixels.width, c.stripWidth);
    EXPECT_EQ(frame->pixels.height, c.stripHeight);
    const std::vector<BufferLayout> layouts = recorder.Layouts();
    EXPECT_EQ(layouts.back().frames, c.frames);
    EXPECT_EQ(layouts.back().stripWidth, 2 * c.stripWidth);
    renderer.StopThread();
    ExpectSameFrame(*frame, *RenderAlone(doc, g));
    // The edited line shows: the frame differs from one of the old colour.
    std::unique_ptr<core::Document> oldColour = core::CloneDocument(doc);
    oldColour->layers[1]->ColB -= 60;
    EXPECT_FALSE(RenderAlone(*oldColour, g)->pixels.pixels == frame->pixels.pixels);
    renderer.StartThread();
  }
  EXPECT_EQ(recorder.Layouts().size(), 4u);
  renderer.StopThread();
}

// The editor's observer hears on its own thread: the calls the renderer makes on the
// render thread are relayed through the owner's event loop.
TEST_F(RenderThreadContract, AQueuedObserverHearsOnItsOwnersThread) {
  struct Owner : RenderObserver {
    void LayoutChanged(const BufferLayout&) override { ++layouts; }
    void FramePublished(const std::shared_ptr<const PublishedFrame>& f) override {
      frame = f;
      thread = std::this_thread::get_id();
    }
    int layouts = 0;
    std::shared_ptr<const PublishedFrame> frame;
    std::thread::id thread;
  } owner;
  core::OwnerThreadQueue queue;
  QueuedRenderObserver relay(owner, queue);
  renderer.SetObserver(&relay);
  renderer.StartThread();
  renderer.RequestRender();
  WaitUntil([&] {
    QCoreApplication::processEvents();
    return owner.frame != nullptr;
  });
  renderer.StopThread();
  renderer.SetObserver(&recorder);
  EXPECT_EQ(owner.thread, std::this_thread::get_id());
  EXPECT_EQ(owner.frame, renderer.Published());
  EXPECT_EQ(owner.layouts, 1);
}

// The background passes let the drawn primitives of the layers they are done with go
// (here, however small they are); a strip pass after them draws those again and gives the
// frames of a render of a copy.
TEST_F(RenderThreadContract, AStripPassAfterTheBackgroundPassesDrawsEveryLayer) {
  renderer.SetKeptPrimitiveBytes(0);
  renderer.StartThread();
  renderer.RequestRender();
  recorder.WaitFor(0);
  renderer.StopThread();
  ASSERT_EQ(renderer.RenderAllFrames(false, -1, RenderSettings{1, KernelChoice::kFast}), PassEnd::kFinished);
  const auto frame = MakePublishedFrame(doc.prefs, doc.viewMode, renderer.OutputStrip(), 0, 1);
  ASSERT_NE(frame, nullptr);
  ExpectSameFrame(*frame, *RenderAlone(doc, 0));
}

// Re-rendering everything: the buffers are set up for the current geometry, keeping the
// layers' finished work unless told to render the primitives too.
TEST_F(RenderThreadContract, RerenderAllKeepsTheDirtyMarksUnlessToldOtherwise) {
  ASSERT_TRUE(renderer.SetupBuffers());
  renderer.RenderAllFrames(false, -1);
  renderer.RerenderAll(false);
  for (const auto& layer : doc.layers) EXPECT_EQ(layer->Dirty, 0);
  renderer.RerenderAll(true);
  for (const auto& layer : doc.layers) EXPECT_EQ(layer->Dirty, 1);
  renderer.RenderAllFrames(false, -1);

  doc.prefs.RenderFrames = 2;  // changed without the renderer
  renderer.RerenderAll(false);
  for (const auto& layer : doc.layers) EXPECT_EQ(layer->Dirty, kDirtyFramesOnly);  // new frames only
  EXPECT_EQ(renderer.OutputStrip().height, 24);
  EXPECT_EQ(recorder.Layouts().back().frames, 2);
  EXPECT_EQ(renderer.Thread().PassCount(), 0u);  // the thread is only woken
}

// A painter reads every published frame while passes run and edits (some of them
// changing the geometry) stop them; an export copies the design meanwhile. Every frame
// the painter sees is complete and equals a single-threaded render of the design as it
// was at the frame's generation.
TEST_F(RenderThreadContract, PainterSeesOnlyCompleteFramesOfTheirGeneration) {
  renderer.Thread().SetRetryLimit(std::chrono::seconds(30));
  std::map<uint64_t, std::unique_ptr<core::Document>> designs;  // by generation
  {
    Lock lock(core::RenderLock(doc));
    designs[doc.EditGeneration()] = core::CloneDocument(doc);
  }
  std::atomic<bool> done{false};
  std::atomic<uint64_t> paintedGeneration{UINT64_MAX};
  std::vector<std::shared_ptr<const PublishedFrame>> painted;
  uint64_t sum = 0;
  std::thread painter([&] {
    while (!done.load()) {
      std::shared_ptr<const PublishedFrame> f = renderer.Published();
      if (f == nullptr || (!painted.empty() && painted.back() == f)) {
        std::this_thread::yield();
        continue;
      }
      for (uint32_t p : f->pixels.pixels) sum += p;  // every pixel read, as a paint would
      paintedGeneration = f->generation;
      painted.push_back(std::move(f));
    }
  });
  std::thread exporter([&] {
    while (!done.load()) {
      const core::LayerBitmap strip = RenderForExport(doc, ExportRenderRequest{false, -1, -1});
      EXPECT_FALSE(strip.Empty());
    }
  });

  renderer.StartThread();
  renderer.RequestRender();
  std::mt19937 random(14);
  constexpr int kEdits = 24;
  uint64_t last = 0;
  for (int k = 1; k <= kEdits; ++k) {
    last = Edit([&] {
      core::Layer& line = *doc.layers[1];
      line.Angle.v1 = static_cast<float>(-90 + 7 * k);
      line.ColG = static_cast<int32_t>(10 * k % 256);
      line.Dirty = 1;
      // The line selected most of the time (its edits then touch the selected layer
      // alone), another layer now and then, and edits of the layers around it.
      doc.currentLayer = k % 7 == 0 ? 1 + k % 3 : 2;
      if (k % 4 == 0) {
        doc.layers[2]->Zoom.v1 = static_cast<float>(30 + k);
        doc.layers[2]->Dirty = 1;
      }
      if (k % 5 == 0)  // a geometry change, which the pass follows by itself
        doc.viewMode = doc.viewMode == core::kViewRender ? core::kViewPreview : core::kViewRender;
      if (k % 10 == 0) doc.prefs.OverSampling = k / 10 % 2;
      designs[doc.EditGeneration()] = core::CloneDocument(doc);
    });
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
  }
  recorder.WaitFor(last);
  WaitUntil([&] { return paintedGeneration.load() == last; });
  done = true;
  painter.join();
  exporter.join();
  renderer.StopThread();

  ASSERT_FALSE(painted.empty());
  EXPECT_NE(sum, 0u);
  std::vector<std::shared_ptr<const PublishedFrame>> seen = painted;
  seen.insert(seen.end(), recorder.frames.begin(), recorder.frames.end());
  std::map<uint64_t, std::shared_ptr<const PublishedFrame>> expected;
  for (const auto& f : seen) {
    ASSERT_TRUE(designs.count(f->generation)) << f->generation;
    auto& e = expected[f->generation];
    if (e == nullptr) e = RenderAlone(*designs[f->generation], f->generation);
    ASSERT_NE(e, nullptr);
    ExpectSameFrame(*f, *e);
  }
  EXPECT_EQ(renderer.Thread().FailedPassCount(), 0u);
  EXPECT_TRUE(prompt.messages.isEmpty());
}

}  // namespace
}  // namespace render
