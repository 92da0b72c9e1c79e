// The export render in bands gives exactly the pixels of the strip render (every layer's
// strip on one thread with the plain loops, composed, then reduced), for every worker
// count, kernel choice and reuse budget, and holds no layer strip.
#include "render/effects/band_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <mutex>
#include <vector>

#include "core/document.h"
#include "core/primitive_table.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "effects/repeating_frames_design.h"
#include "render/effects/downsample.h"
#include "render/effects/export_render.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/renderer.h"
#include "storage/document_reader.h"
#include "storage/folders.h"

namespace render {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

std::unique_ptr<core::Document> RenderCopy(const core::Document& doc) {
  std::unique_ptr<core::Document> copy = core::CloneDocument(doc);
  copy->prompt = doc.prompt;
  copy->viewMode = core::kViewRender;
  copy->MarkAllDirty();
  ComputeRenderSizes(*copy);
  return copy;
}

// The oracle: a pass into every layer's strip (the reference pass unless told otherwise),
// composed, then reduced.
core::LayerBitmap Strips(const core::Document& doc, bool opaque, int32_t frame,
                         const RenderSettings& settings = {1, KernelChoice::kLiteral}) {
  std::unique_ptr<core::Document> copy = RenderCopy(doc);
  Lock lock(core::RenderLock(*copy));
  Renderer renderer(*copy);
  EXPECT_TRUE(renderer.SetupBuffers());
  renderer.RenderAllFrames(opaque, frame, settings);
  const core::Prefs& p = copy->prefs;
  const core::LayerBitmap& strip = renderer.OutputStrip();
  const int32_t f = 1 << p.OverSampling;
  if (frame < 0) return DownsampleRect(strip, 0, 0, strip.width, strip.height, f, 1);
  const FrameOrigin o = FrameOriginOf(p, frame);
  return DownsampleRect(strip, o.x, o.y, p.WorkFrameWidth, p.WorkFrameHeight, f, 1);
}

struct BandCase {
  int32_t workers;
  KernelChoice kernels;
  uint64_t reuseBytes;  // UINT64_MAX: as much as the frames want
};

core::LayerBitmap Bands(const core::Document& doc, bool opaque, int32_t frame, const BandCase& c) {
  std::unique_ptr<core::Document> copy = RenderCopy(doc);
  Lock lock(core::RenderLock(*copy));
  core::LayerBitmap out =
      RenderInBands(*copy, opaque, frame, {c.workers, c.kernels}, c.workers, c.reuseBytes);
  for (const auto& layer : copy->layers) EXPECT_TRUE(layer->StripBitmap.Empty());
  return out;
}

// One worker and several; nothing kept, room for one frame only, for three (a single
// frame's layers then drawn two at a time), for all; and the plain loops (no reuse) on
// several workers.
std::vector<BandCase> CasesFor(const core::Document& doc) {
  core::Prefs p = doc.prefs;
  p.RecomputeDerived(core::kViewRender);
  const uint64_t frame = BufferBytes(p.WorkFrameWidth, p.WorkFrameHeight);
  return {{1, KernelChoice::kFast, UINT64_MAX}, {2, KernelChoice::kFast, UINT64_MAX},
          {7, KernelChoice::kFast, UINT64_MAX}, {3, KernelChoice::kFast, 0},
          {5, KernelChoice::kFast, frame},      {5, KernelChoice::kFast, 3 * frame},
          {3, KernelChoice::kLiteral, UINT64_MAX}};
}

// Every frame, transparent and on the background colour, and one frame alone. `all`:
// every case of CasesFor against the reference pass, else one worker keeping nothing and
// many keeping all, on a transparent background only, against the strips of the fast
// kernels on every core (which equal the reference pass's: parallel_render_test), for
// the larger designs.
void ExpectBandsEqualStrips(const core::Document& doc, const std::string& what, bool all = true) {
  const int32_t middle = doc.prefs.RenderFrames / 2;
  const std::vector<BandCase> cases =
      all ? CasesFor(doc)
          : std::vector<BandCase>{{1, KernelChoice::kFast, 0}, {7, KernelChoice::kFast, UINT64_MAX}};
  for (const bool opaque : {false, true}) {
    if (opaque && !all) continue;
    const RenderSettings oracle = all ? RenderSettings{1, KernelChoice::kLiteral} : RenderSettings{0};
    const core::LayerBitmap strips = Strips(doc, opaque, -1, oracle);
    ASSERT_FALSE(strips.Empty()) << what;
    const core::LayerBitmap oneStrip = Strips(doc, opaque, middle, oracle);
    for (const BandCase& c : cases) {
      const std::string label = what + (opaque ? ", opaque" : "") + ", workers " + std::to_string(c.workers) +
                                ", reuse " + std::to_string(c.reuseBytes) +
                                (c.kernels == KernelChoice::kLiteral ? ", plain loops" : "");
      const core::LayerBitmap bands = Bands(doc, opaque, -1, c);
      EXPECT_EQ(bands.width, strips.width) << label;
      EXPECT_EQ(bands.height, strips.height) << label;
      EXPECT_TRUE(bands.pixels == strips.pixels) << label;
      EXPECT_TRUE(Bands(doc, opaque, middle, c).pixels == oneStrip.pixels) << label << ", frame " << middle;
    }
  }
}

// Layers whose frames repeat in the ways the reuse must tell apart (a frame mask, steps
// shared by several frames, unfolded steps, texts that change, repeat or stay while their
// layer moves, a strong reduction, a zoom that reaches 0, pictures of a series), a static
// layer under them, and a layer hidden by its visibility check.
TEST(BandExport, EqualsTheStripRenderForFramesThatRepeatInEveryWay) {
  core::RecordingPrompt prompt;
  core::Document doc;
  doc.prompt = &prompt;
  doc.ClearLayers();
  doc.prefs.RenderFrames = 9;
  doc.prefs.OutputSizeX() = 12;
  doc.prefs.OutputSizeY() = 10;
  doc.prefs.OverSampling = 1;
  doc.prefs.BkColorR = 40;
  doc.prefs.BkColorG = 90;
  doc.prefs.BkColorB = 200;

  core::Layer* base = doc.AppendLayer();  // the same in every frame
  base->Primitive = core::kPrimRectFill;
  base->Alpha = {70, 70, 0, 0};

  AppendRepeatingFrameLayers(doc).repeating->Alpha = {60, 60, 0, 0};

  // Two Image layers that a worker draws one after the other into its one raster: a
  // series of three pictures (a new one every few frames) turning, and a picture fading.
  core::Layer* series = doc.AppendLayer();
  series->Primitive = core::kPrimImage;
  series->PrimFrames = 3;
  series->PrimAlign = 0;
  ASSERT_TRUE(series->ImageSurface.Allocate(6, 18));
  for (size_t i = 0; i < series->ImageSurface.pixels.size(); ++i)
    series->ImageSurface.pixels[i] =
        0xFF000000u | static_cast<uint32_t>(i * 0x0F1D37u) | (i % 5 == 0 ? 0 : 0x80u);
  series->SourceWidth = 6;
  series->SourceHeight = 6;
  series->Angle = {0.0f, 200.0f, 1, 0};
  core::Layer* fading = doc.AppendLayer();
  fading->Primitive = core::kPrimImage;
  ASSERT_TRUE(fading->ImageSurface.Allocate(5, 4));
  for (size_t i = 0; i < fading->ImageSurface.pixels.size(); ++i)
    fading->ImageSurface.pixels[i] = static_cast<uint32_t>(i * 0x1F3D5B79u);
  fading->SourceWidth = 5;
  fading->SourceHeight = 4;
  fading->Alpha = {100, 20, 1, 0};
  fading->UseMask = 1;  // an angle mask opening over the frames
  fading->MaskGradation = 30;
  fading->MaskStop = {-60.0f, 120.0f, 1, 0};

  core::Layer* hidden = doc.AppendLayer();
  hidden->Primitive = core::kPrimSphere;
  doc.Visible(hidden->index) = 0;

  for (const int32_t align : {0, 1}) {
    doc.prefs.AlignHorizontal = align;
    ExpectBandsEqualStrips(doc, align ? "horizontal" : "vertical");
  }
  EXPECT_TRUE(prompt.messages.empty());
}

// A design whose frames are all alike (every frame a copy of the first), one with no
// layer drawn (the background only), and one whose only layer is drawn over its first
// frame alone.
TEST(BandExport, EqualsTheStripRenderForStillAndEmptyDesigns) {
  core::RecordingPrompt prompt;
  core::Document doc;
  doc.prompt = &prompt;
  doc.ClearLayers();
  doc.prefs.RenderFrames = 5;
  doc.prefs.OutputSizeX() = 6;
  doc.prefs.OutputSizeY() = 4;
  doc.prefs.OverSampling = 2;
  ExpectBandsEqualStrips(doc, "no layer");
  core::Layer* still = doc.AppendLayer();
  still->Primitive = core::kPrimSphere;
  ExpectBandsEqualStrips(doc, "still");
  still->UseFMask = 1;
  still->FMaskStart = 0.0f;
  still->FMaskStop = 0.0f;
  ExpectBandsEqualStrips(doc, "first frame only");
}

// Layers far smaller than their raster, whose primitives the band render draws only where
// their frames read them: every procedural type shrunk to a lattice of bilinear reads or of
// thinned box-filter taps, turned, moved, squeezed, unfolded into several layouts or turning
// over the frames, with bevels (coloured where they are transparent), shadows and lighting.
TEST(BandExport, EqualsTheStripRenderForLayersFarSmallerThanTheirRaster) {
  core::RecordingPrompt prompt;
  core::Document doc;
  doc.prompt = &prompt;
  doc.ClearLayers();
  doc.prefs.RenderFrames = 5;
  doc.prefs.OutputSizeX() = 24;
  doc.prefs.OutputSizeY() = 20;
  doc.prefs.OverSampling = 2;
  struct Shrunk {
    int primitive;
    float zoom;
  };
  const Shrunk shrunk[] = {
      {core::kPrimCircle, 28},     {core::kPrimCircleFill, 30}, {core::kPrimMetalCircle, 3},
      {core::kPrimWaveCircle, 18}, {core::kPrimSphere, 4},      {core::kPrimRect, 12},
      {core::kPrimRectFill, 2.5f}, {core::kPrimTriangle, 2},    {core::kPrimLine, 4},
      {core::kPrimRadiateLine, 5}, {core::kPrimHLines, 14},     {core::kPrimVLines, 3.5f}};
  int n = 0;
  for (const Shrunk& s : shrunk) {
    core::Layer* l = doc.AppendLayer();
    l->Primitive = s.primitive;
    l->ColR = 40 + 15 * n;
    l->PrimEmboss = n % 2 == 0 ? 40 : -25;
    l->PrimSpecular = 60;
    l->PrimAngleStep = 30.0f;
    l->PrimAspect = n % 3 == 0 ? 30 : 0;
    l->Zoom = {s.zoom, s.zoom, 0, 0};
    l->LayerOffsetX = {static_cast<float>(n * 7 - 40), static_cast<float>(n * 7 - 40), 0, 0};
    l->LayerOffsetY = {static_cast<float>(30 - n * 5), static_cast<float>(30 - n * 5), 0, 0};
    l->Angle = {static_cast<float>(n * 25), static_cast<float>(n * 25), 0, 0};
    l->KeepDir = n % 4 == 1 ? 1 : 0;
    ++n;
  }
  core::Layer& turning = *doc.layers[8];  // the line turns: five layouts
  turning.Angle = {-120.0f, 120.0f, 1, 0};
  turning.ShadowDensity = {60, 60, 0, 0};
  turning.ShadowDiffuse = {30, 30, 0, 0};
  turning.Lighting = {40, 40, 0, 0};
  core::Layer& unfolded = *doc.layers[2];  // the cap drawn in three steps at once
  unfolded.Unfold = 1;
  unfolded.AnimStep = 3;
  unfolded.LayerOffsetX = {-30.0f, 30.0f, 1, 0};
  unfolded.IShadowDensity = {70, 70, 0, 0};
  unfolded.HilightOffset = {5, 5, 0, 0};
  unfolded.HilightDensity = {80, 80, 0, 0};
  core::Layer& squeezed = *doc.layers[10];
  squeezed.ZoomXYSepa = 1;
  squeezed.ZoomY = {40.0f, 40.0f, 0, 0};
  ExpectBandsEqualStrips(doc, "shrunk layers");
  EXPECT_TRUE(prompt.messages.empty());
}

class DesignFile : public ::testing::TestWithParam<const char*> {};

// The benchmark designs (three frames: the first, middle and last values), the example
// designs and the designs the help pictures are rendered from, as they are.
TEST_P(DesignFile, EqualsTheStripRender) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const storage::Folders folders = storage::FoldersUnder(tmp.path());
  storage::CreateFolders(folders);
  const QDir source(QStringLiteral(PIVAREL_SOURCE_DIR));
  QStringList files;
  for (const QString& pattern : QString::fromLatin1(GetParam()).split(u' '))
    for (const QString& name : QDir(source.filePath(pattern.section(u'/', 0, -2)))
                                   .entryList({pattern.section(u'/', -1)}, QDir::Files, QDir::Name))
      files.append(source.filePath(pattern.section(u'/', 0, -2) + u'/' + name));
  ASSERT_FALSE(files.isEmpty());
  for (const QString& path : files) {
    core::RecordingPrompt prompt;
    core::Document doc;
    doc.prompt = &prompt;
    ASSERT_EQ(storage::OpenDocument(doc, path, false, folders, [](const QString&) { return true; }),
              storage::OpenResult::Opened)
        << path.toStdString();
    if (path.contains(QStringLiteral("bench/"))) doc.prefs.RenderFrames = 3;
    ExpectBandsEqualStrips(doc, QFileInfo(path).fileName().toStdString(), false);
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignFile,
                         ::testing::Values("bench/designs/*.pvrl", "examples/*.pvrl",
                                           "docs/help/designs/*.pvrl", "tests/cmake_sample/designs/*.pvrl"));

// The public entry point gives the same pixels by either method, and the band render is
// refused, with its message, only where its output cannot be held.
TEST(BandExport, ExportRenderByEitherMethodAndItsMemoryCheck) {
  core::RecordingPrompt prompt;
  core::Document doc;
  doc.prompt = &prompt;
  doc.ClearLayers();
  doc.prefs.RenderFrames = 4;
  doc.prefs.OutputSizeX() = 5;
  doc.prefs.OutputSizeY() = 3;
  doc.prefs.OverSampling = 1;
  core::Layer* disc = doc.AppendLayer();
  disc->Primitive = core::kPrimCircleFill;
  disc->Alpha = {10, 100, 1, 0};
  for (const int32_t frame : {-1, 2}) {
    const core::LayerBitmap bands = RenderForExport(doc, {true, frame, -1, ExportMethod::kBands});
    const core::LayerBitmap strips = RenderForExport(doc, {true, frame, -1, ExportMethod::kStrips});
    ASSERT_FALSE(bands.Empty());
    EXPECT_EQ(bands.width, strips.width);
    EXPECT_EQ(bands.pixels, strips.pixels) << "frame " << frame;
  }

  // 1000 frames of 1000 x 1000: the strips would need 4 GB each; the output alone is
  // larger than one buffer may be.
  doc.prefs.RenderFrames = 1100;
  doc.prefs.OutputSizeX() = 1000;
  doc.prefs.OutputSizeY() = 1000;
  EXPECT_TRUE(RenderForExport(doc, {false, -1, -1, ExportMethod::kBands}).Empty());
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_TRUE(prompt.messages[0].contains(QStringLiteral("an output of 1000 x 1100000 pixels")))
      << prompt.messages[0].toStdString();
  // One frame of it is an output of 1000 x 1000: rendered.
  const core::LayerBitmap one = RenderForExport(doc, {false, 5, -1, ExportMethod::kBands});
  EXPECT_EQ(one.width, 1000);
  EXPECT_EQ(one.height, 1000);
  EXPECT_EQ(prompt.messages.size(), 1u);
}

}  // namespace
}  // namespace render
