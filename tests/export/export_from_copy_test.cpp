// Exports and the preview pictures of a save render a copy of the design beside the
// editor's renderer: the live document, its view, style, dirty marks and buffers stay as
// they were, the bytes are those of a render of the document itself, and a cancel
// writes nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <condition_variable>
#include <mutex>

#include "core/document.h"
#include "core/primitive_table.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "export/export_image.h"
#include "export/preview_renderer.h"
#include "render/effects/display_strip.h"
#include "render/effects/downsample.h"
#include "render/effects/export_render.h"
#include "render/effects/renderer.h"
#include "storage/document_writer.h"
#include "storage/folders.h"
#include "storage/image_io.h"
#include "support/file_bytes.h"

namespace {

using exports::ExportStatus;
using Lock = std::lock_guard<std::recursive_mutex>;

using test_support::ReadAll;

// A red disc fading in over three frames of 8 x 6 (two preview frames), oversampled, in
// two styles; an editor's renderer shows it in preview mode.
class ExportFromCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    Lock lock(core::RenderLock(doc));
    doc.prompt = &prompt;
    doc.NewDesign();
    core::Prefs& p = doc.prefs;
    p.OutputSizeX() = 8;
    p.OutputSizeY() = 6;
    p.RenderFrames = 3;
    p.PreviewFrames = 2;
    p.OverSampling = 1;
    p.styles.Styles = 2;
    p.styles.OutputSizeX[1] = 4;
    p.styles.OutputSizeY[1] = 4;
    core::Layer& disc = *doc.layers[0];
    disc.Primitive = core::kPrimCircleFill;
    disc.Zoom = {60.0f, 60.0f, 0, 0};
    disc.Alpha = {20, 100, 1, 0};
    doc.viewMode = core::kViewPreview;
    doc.RecomputeDerivedSizes();
    doc.MarkAllDirty();
  }

  QString Path(const QString& name) const { return dir.filePath(name); }
  QStringList Files() const {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  }

  // What the live side looks like: compared before and after an export.
  struct LiveState {
    int32_t viewMode;
    int32_t style;
    int32_t frameCount;
    std::vector<int32_t> dirty;
    std::vector<std::vector<uint32_t>> strips;
    std::vector<uint32_t> output;
    bool operator==(const LiveState&) const = default;
  };
  LiveState Live() {
    Lock lock(core::RenderLock(doc));
    LiveState s{doc.viewMode, doc.prefs.styles.CurrentStyle, doc.prefs.FrameCount, {},
                {},           renderer.OutputStrip().pixels};
    for (const auto& l : doc.layers) {
      s.dirty.push_back(l->Dirty);
      s.strips.push_back(l->StripBitmap.pixels);
    }
    return s;
  }

  QTemporaryDir dir;
  core::RecordingPrompt prompt;
  core::Document doc;
  render::Renderer renderer{doc};
};

TEST_F(ExportFromCopy, ExportsAndSavesLeaveTheLiveDocumentAsItWas) {
  struct Observer : render::RenderObserver {
    void LayoutChanged(const render::BufferLayout&) override { ++layouts; }
    int layouts = 0;
  } observer;
  renderer.SetObserver(&observer);
  ASSERT_TRUE(renderer.SetupBuffers());
  renderer.RenderAllFrames(false, -1);
  const LiveState before = Live();
  const uint64_t generation = doc.EditGeneration();

  ASSERT_EQ(exports::Export(doc, Path("strip.png")), ExportStatus::kWritten);
  doc.prefs.ImageType = 2;
  ASSERT_EQ(exports::Export(doc, Path("anim.gif")), ExportStatus::kWritten);
  doc.prefs.ImageType = 0;
  const storage::Folders folders = storage::FoldersUnder(Path("settings"));
  ASSERT_TRUE(storage::CreateFolders(folders));
  exports::RenderedPreviewSource previews;
  ASSERT_EQ(storage::SaveDocument(doc, Path("design.pvrl"), folders, &previews), storage::SaveResult::Saved);

  EXPECT_TRUE(Live() == before);
  EXPECT_EQ(observer.layouts, 1);  // only the set-up above
  EXPECT_EQ(doc.EditGeneration(), generation);
  EXPECT_TRUE(prompt.messages.isEmpty());

  // The bytes are those of the document itself rendered for export in Render mode.
  renderer.SetViewMode(core::kViewRender);
  renderer.RenderAllFrames(false, -1);
  exports::RenderedStrip direct;
  direct.pixels = render::Downsample(renderer.OutputStrip(), 2);
  direct.frameWidth = 8;
  direct.frameHeight = 6;
  direct.frames = 3;
  ASSERT_TRUE(exports::WriteRenderedStrip(direct, exports::ImageFileType::kPng, {}, Path("direct.png")));
  EXPECT_EQ(ReadAll(Path("strip.png")), ReadAll(Path("direct.png")));
}

// The frame the window paints after an oversampled render is the PNG export of the same
// design, premultiplied.
TEST_F(ExportFromCopy, PublishedFrameIsThePremultipliedPngExport) {
  struct Observer : render::RenderObserver {
    void FramePublished(const std::shared_ptr<const render::PublishedFrame>&) override {
      std::lock_guard<std::mutex> lock(m);
      published = true;
      cv.notify_all();
    }
    std::mutex m;
    std::condition_variable cv;
    bool published = false;
  } observer;
  {
    Lock lock(core::RenderLock(doc));
    doc.viewMode = core::kViewRender;
    doc.prefs.OverSampling = 2;
  }
  renderer.SetObserver(&observer);
  renderer.StartThread();
  renderer.RequestRender();
  {
    std::unique_lock<std::mutex> lock(observer.m);
    observer.cv.wait(lock, [&] { return observer.published; });
  }
  renderer.StopThread();
  const auto frame = renderer.Published();
  ASSERT_NE(frame, nullptr);

  ASSERT_EQ(exports::Export(doc, Path("strip.png")), ExportStatus::kWritten);
  storage::DecodedImage png;
  ASSERT_TRUE(storage::DecodeImageFile(Path("strip.png"), png));
  ASSERT_EQ(png.bitmap.width, frame->pixels.width);
  ASSERT_EQ(png.bitmap.height, frame->pixels.height);
  std::vector<uint32_t> premultiplied = png.bitmap.pixels;
  for (uint32_t& p : premultiplied) p = render::Premultiply(p);
  EXPECT_EQ(frame->pixels.pixels, premultiplied);
  bool partlyTransparent = false;
  for (uint32_t p : premultiplied) partlyTransparent |= (p >> 24) != 0 && (p >> 24) != 255;
  EXPECT_TRUE(partlyTransparent);  // the comparison covers the premultiplication
}

// Exported in bands or from every layer's strip (the reference), every type and mode
// writes the same bytes; so do the preview pictures of a save, rendered in bands.
TEST_F(ExportFromCopy, BandsAndStripsWriteTheSameFiles) {
  doc.prefs.OverSampling = 2;
  core::Layer& ring = *doc.layers[1];
  ring.Primitive = core::kPrimCircle;
  ring.PrimWidth = 3;
  ring.Angle = {0.0f, 90.0f, 1, 0};
  ring.ShadowDensity = {50, 50, 0, 0};
  doc.ComputeAllEnable();
  for (const char* name : {"s.png", "s.bmp", "s.bmp24", "s.tga", "s.jpg", "s.gif"}) {
    for (int32_t mode = 0; mode <= 2; ++mode) {
      if (mode == 2 && QByteArray(name) != "s.png" && QByteArray(name) != "s.gif") continue;
      exports::ExportSettings settings = exports::ExportSettings::FromPrefs(doc.prefs);
      settings.mode = static_cast<exports::ExportMode>(mode);
      QStringList written[2];
      for (const render::ExportMethod method :
           {render::ExportMethod::kStrips, render::ExportMethod::kBands}) {
        settings.method = method;
        const QString folder = method == render::ExportMethod::kStrips ? "strips" : "bands";
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        ASSERT_EQ(exports::Export(doc, Path(folder + "/" + name), {}, settings,
                                  &written[method == render::ExportMethod::kBands]),
                  ExportStatus::kWritten)
            << name << ", mode " << mode;
      }
      ASSERT_EQ(written[0].size(), written[1].size());
      for (qsizetype i = 0; i < written[0].size(); ++i) {
        const QByteArray strips = ReadAll(written[0][i]);
        EXPECT_FALSE(strips.isEmpty());
        EXPECT_EQ(ReadAll(written[1][i]), strips) << name << ", mode " << mode << ", file " << i;
      }
    }
  }
  const storage::Folders folders = storage::FoldersUnder(Path("settings"));
  ASSERT_TRUE(storage::CreateFolders(folders));
  exports::RenderedPreviewSource previews;
  for (int32_t style = 0; style < 2; ++style) {
    std::unique_ptr<core::Document> copy = core::CloneDocument(doc);
    copy->prompt = &prompt;
    const core::LayerBitmap strips = render::RenderCopyForExport(
        *copy, {false, doc.TestFrameIndex(), style, render::ExportMethod::kStrips});
    copy = core::CloneDocument(doc);
    copy->prompt = &prompt;
    QByteArray expected;
    ASSERT_TRUE(storage::EncodeImage(strips, "image/png", expected));
    EXPECT_EQ(previews.PreviewPng(*copy, style), expected) << "style " << style;
  }
  EXPECT_TRUE(prompt.messages.isEmpty());
}

// Stops the export as soon as it has reported `at` frames.
class CancelAt : public render::ExportProgress {
 public:
  explicit CancelAt(int32_t at) : at_(at) {}
  void Report(int32_t done, int32_t total) override {
    ExportProgress::Report(done, total);
    if (done >= at_) Cancel();
  }

 private:
  int32_t at_;
};

TEST_F(ExportFromCopy, ACancelledExportWritesNothing) {
  doc.prefs.RenderFrames = 12;
  struct Case {
    const char* name;
    int32_t imageType;
    int32_t cancelAt;  // frames reported before the cancel; 0: cancelled from the start
  };
  const Case cases[] = {{"strip.png", 0, 0}, {"strip.png", 0, 1}, {"frame.tga", 1, 1}, {"anim.gif", 2, 6}};
  for (const Case& c : cases) {
    doc.prefs.ImageType = c.imageType;
    CancelAt progress(c.cancelAt);
    if (c.cancelAt == 0) progress.Cancel();
    EXPECT_EQ(exports::Export(doc, Path(c.name), {}, exports::ExportSettings::FromPrefs(doc.prefs), nullptr,
                              nullptr, &progress),
              ExportStatus::kCancelled)
        << c.name;
    EXPECT_EQ(Files(), QStringList()) << c.name;
  }

  // A cancel between rendering and writing: nothing written either.
  render::ExportProgress cancelled;
  cancelled.Cancel();
  exports::RenderedStrip strip = exports::RenderStrip(doc, false);
  ASSERT_FALSE(strip.pixels.Empty());
  EXPECT_FALSE(exports::WriteRenderedStrip(strip, exports::ImageFileType::kPng, {}, Path("late.png"), nullptr,
                                           &cancelled));
  EXPECT_EQ(Files(), QStringList());
}

TEST_F(ExportFromCopy, ProgressCountsTheFramesUpToTheTotal) {
  doc.prefs.RenderFrames = 12;
  render::ExportProgress progress;
  ASSERT_EQ(exports::Export(doc, Path("strip.png"), {}, exports::ExportSettings::FromPrefs(doc.prefs),
                            nullptr, nullptr, &progress),
            ExportStatus::kWritten);
  EXPECT_EQ(progress.FramesTotal(), 12);
  EXPECT_EQ(progress.FramesDone(), 12);
}

}  // namespace
