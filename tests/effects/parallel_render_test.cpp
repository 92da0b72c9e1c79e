// Render passes on several threads and with the fast kernels give exactly the pixels of
// the reference pass (one thread, plain loops).
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include <random>
#include <utility>
#include <vector>

#include "core/document.h"
#include "core/primitive_table.h"
#include "core/prompt.h"
#include "render/effects/compose_layers_parallel.h"
#include "render/effects/render_all_frames.h"
#include "render/effects/renderer.h"
#include "storage/document_reader.h"
#include "storage/folders.h"
#include "effects/repeating_frames_design.h"

namespace render {
namespace {

struct PassResult {
  std::vector<uint32_t> output;
  std::vector<std::vector<uint32_t>> strips;
};

PassResult RenderWith(core::Document& doc, Renderer& renderer, const RenderSettings& settings) {
  doc.MarkAllDirty();
  RenderAllFrames(doc, renderer.Buffers(), false, -1, settings);
  PassResult r;
  r.output = renderer.OutputStrip().pixels;
  for (const auto& layer : doc.layers) r.strips.push_back(layer->StripBitmap.pixels);
  return r;
}

const std::vector<RenderSettings> kFastSettings = {
    {1, KernelChoice::kFast}, {2, KernelChoice::kFast}, {7, KernelChoice::kFast}};

// Each setting against the reference pass.
void ExpectSameForEverySetting(core::Document& doc, const std::vector<RenderSettings>& settings) {
  Renderer renderer(doc);
  ASSERT_TRUE(renderer.SetupBuffers());
  const PassResult reference = RenderWith(doc, renderer, {1, KernelChoice::kLiteral});
  ASSERT_FALSE(reference.output.empty());
  for (const RenderSettings& s : settings) {
    const PassResult r = RenderWith(doc, renderer, s);
    ASSERT_EQ(r.strips.size(), reference.strips.size());
    for (size_t i = 0; i < r.strips.size(); ++i)
      EXPECT_EQ(r.strips[i], reference.strips[i]) << "layer " << i << ", threads " << s.threads;
    EXPECT_EQ(r.output, reference.output) << "threads " << s.threads;
  }
}

// Opens a benchmark design from the source tree for a render pass of three frames (the
// first, middle and last values of the animation).
void OpenBenchDesign(core::Document& doc, const char* relativePath, const storage::Folders& folders) {
  const QString path = QDir(QStringLiteral(PIVAREL_SOURCE_DIR)).filePath(QString::fromLatin1(relativePath));
  ASSERT_EQ(storage::OpenDocument(doc, path, false, folders, [](const QString&) { return true; }),
            storage::OpenResult::Opened);
  doc.viewMode = core::kViewRender;
  doc.prefs.RenderFrames = 3;
}

class BenchDesign : public ::testing::TestWithParam<const char*> {};

// The benchmark designs with all their effects, at their own size and oversampling.
TEST_P(BenchDesign, RendersIdenticallyWithEverySetting) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const storage::Folders folders = storage::FoldersUnder(tmp.path());
  storage::CreateFolders(folders);
  core::RecordingPrompt prompt;
  core::Document doc;
  doc.prompt = &prompt;
  OpenBenchDesign(doc, GetParam(), folders);
  ExpectSameForEverySetting(doc, kFastSettings);
}

// Workers' buffers kept from passes over other designs, sizes and thread counts (larger
// frames first, then smaller, then larger again) leave no trace in the next pass.
TEST(ParallelRender, ReusedScratchGivesTheSamePixelsAsFreshScratch) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const storage::Folders folders = storage::FoldersUnder(tmp.path());
  storage::CreateFolders(folders);
  RenderScratch kept;
  const std::pair<const char*, int32_t> passes[] = {
      {"bench/designs/dial.pvrl", 7}, {"bench/designs/slider.pvrl", 3}, {"bench/designs/dial.pvrl", 2}};
  for (const auto& [design, threads] : passes) {
    core::RecordingPrompt prompt;
    core::Document doc;
    doc.prompt = &prompt;
    OpenBenchDesign(doc, design, folders);
    Renderer renderer(doc);
    ASSERT_TRUE(renderer.SetupBuffers());
    const PassResult fresh = RenderWith(doc, renderer, {threads, KernelChoice::kFast});
    doc.MarkAllDirty();
    RenderAllFrames(doc, renderer.Buffers(), false, -1, {threads, KernelChoice::kFast}, kept);
    EXPECT_EQ(renderer.OutputStrip().pixels, fresh.output) << design << ", threads " << threads;
    for (size_t i = 0; i < doc.layers.size(); ++i)
      EXPECT_EQ(doc.layers[i]->StripBitmap.pixels, fresh.strips[i]) << design << ", layer " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, BenchDesign,
                         ::testing::Values("bench/designs/dial.pvrl", "bench/designs/slider.pvrl"));

// Every way frames repeat that the frame reuse must tell apart (repeating_frames_design.h).
TEST(ParallelRender, FrameReuseKeepsEveryFrameExact) {
  core::RecordingPrompt prompt;
  core::Document doc;
  doc.prompt = &prompt;
  doc.ClearLayers();
  doc.viewMode = core::kViewRender;
  doc.prefs.RenderFrames = 9;
  doc.prefs.OutputSizeX() = 24;
  doc.prefs.OutputSizeY() = 20;
  doc.prefs.OverSampling = 1;

  AppendRepeatingFrameLayers(doc);

  std::vector<RenderSettings> settings = kFastSettings;
  settings.push_back({3, KernelChoice::kLiteral});
  ExpectSameForEverySetting(doc, settings);
}

// Random strips with every kind of pixel pair, transparent over transparent included
// (the output then takes the layer's colour bytes), and a length that is not a multiple
// of any block size.
TEST(ParallelRender, ParallelCompositionEqualsComposeLayers) {
  core::Document doc;
  doc.ClearLayers();
  std::mt19937 rng(5);
  const int32_t w = 37, h = 1777;
  for (int i = 0; i < 4; ++i) {
    core::Layer* l = doc.AppendLayer();
    ASSERT_TRUE(l->StripBitmap.Allocate(w, h));
    l->Enable = 1;
    for (size_t p = 0; p < l->StripBitmap.pixels.size(); ++p) {
      const uint32_t kind = static_cast<uint32_t>((p / 40 + i) % 4);  // runs of one kind
      const uint32_t rgb = rng() & 0x00FFFFFFu;
      l->StripBitmap.pixels[p] = kind == 0   ? rgb
                                 : kind == 1 ? (rgb | 0xFF000000u)
                                             : (rng() & 0xFF000000u) | rgb;
    }
  }
  doc.layers[2]->Enable = 0;
  for (bool opaque : {false, true}) {
    OutputBuffers expected, actual;
    for (OutputBuffers* o : {&expected, &actual}) {
      ASSERT_TRUE(o->OutputStrip.Allocate(w, h));
      ASSERT_TRUE(o->DisplayStrip.Allocate(w, h));
    }
    ComposeLayers(doc, expected, opaque);
    ComposeLayersParallel(doc, actual, opaque, 5);
    EXPECT_EQ(actual.OutputStrip.pixels, expected.OutputStrip.pixels) << opaque;
    EXPECT_EQ(actual.DisplayStrip.pixels, expected.DisplayStrip.pixels) << opaque;
  }
}

}  // namespace
}  // namespace render
