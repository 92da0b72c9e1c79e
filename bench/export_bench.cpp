// What an export of a large design costs, split into its parts: the render of all frames
// at the oversampled size, the reduction to output size, and the encoders. The design is
// 128 x 128 pixels, oversampling 2 (rendered at 512 x 512) and 128 frames: a metal cap
// with a drop shadow, tick marks and a turning pointer.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <mutex>

#include "bench/designs/bench_designs.h"
#include "core/document.h"
#include "core/parallel_for.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "export/export_image.h"
#include "export/still_encoder.h"
#include "render/effects/downsample.h"
#include "render/effects/export_render.h"
#include "render/effects/render_settings.h"
#include "render/effects/renderer.h"

namespace {

constexpr int kSide = 128;
constexpr int kFrames = 128;
constexpr int kOverSampling = 2;

void BuildDesign(core::Document& doc) {
  std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
  doc.NewDesign();
  doc.ClearLayers();
  core::Prefs& p = doc.prefs;
  p.OutputSizeX() = kSide;
  p.OutputSizeY() = kSide;
  p.RenderFrames = kFrames;
  p.OverSampling = kOverSampling;
  core::Layer& ticks = *doc.AppendLayer();
  ticks.Primitive = core::kPrimRadiateLine;
  ticks.PrimAngleStep = 30.0f;
  ticks.PrimWidth = 5;
  ticks.PrimLength = 16;
  core::Layer& cap = *doc.AppendLayer();
  cap.Primitive = core::kPrimMetalCircle;
  cap.ColR = cap.ColG = cap.ColB = 190;
  cap.PrimSpecular = 70;
  cap.PrimEmboss = 18;
  cap.Zoom = {72.0f, 72.0f, 0, 0};
  cap.LightDirD = {-45, -45, 1, 0, 0};
  cap.ShadowDensity = {60, 60, 0, 0};
  core::Layer& pointer = *doc.AppendLayer();
  pointer.Primitive = core::kPrimLine;
  pointer.PrimWidth = 9;
  pointer.PrimLength = 42;
  pointer.Zoom = {66.0f, 66.0f, 0, 0};
  pointer.Angle = {-140.0f, 140.0f, 1, 0};
  doc.RecomputeDerivedSizes();
  doc.MarkAllDirty();
}

struct Fixture {
  core::RecordingPrompt prompt;
  core::Document doc;
  exports::RenderedStrip strip;  // at output size, for the encoder benchmarks
  Fixture() {
    doc.prompt = &prompt;
    BuildDesign(doc);
    strip = exports::RenderStrip(doc, false);
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

// The whole render as export runs it: every frame at 512 x 512, then the reduction.
void BM_RenderForExport(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    f.doc.MarkAllDirty();
    exports::RenderedStrip s = exports::RenderStrip(f.doc, false);
    benchmark::DoNotOptimize(s.pixels.pixels.data());
  }
}
BENCHMARK(BM_RenderForExport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The render pass alone, without the reduction: the difference to BM_RenderForExport
// is what the reduction (and the mode switch) costs.
void BM_RenderPassOnly(benchmark::State& state) {
  Fixture& f = Shared();
  std::lock_guard<std::recursive_mutex> lock(core::RenderLock(f.doc));
  render::Renderer renderer(f.doc);
  renderer.SetupBuffers();
  renderer.SetViewMode(core::kViewRender);
  for (auto _ : state) {
    f.doc.MarkAllDirty();
    renderer.RenderAllFrames(false, -1);
  }
  renderer.SetViewMode(core::kViewPreview);
}
BENCHMARK(BM_RenderPassOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The reduction alone: a 512 x 65536 working strip of noise (unpredictable alpha) to
// 128 x 16384.
void BM_Downsample(benchmark::State& state) {
  core::LayerBitmap work;
  work.Allocate(kSide << kOverSampling, (kSide << kOverSampling) * kFrames);
  for (size_t i = 0; i < work.pixels.size(); ++i) work.pixels[i] = static_cast<uint32_t>(i * 2654435761u);
  for (auto _ : state) {
    core::LayerBitmap out = render::Downsample(work, 1 << kOverSampling);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(BM_Downsample)->Unit(benchmark::kMillisecond);

// The same spread over the render threads in bands of 64 output rows, as export runs it.
void BM_DownsampleBands(benchmark::State& state) {
  core::LayerBitmap work;
  work.Allocate(kSide << kOverSampling, (kSide << kOverSampling) * kFrames);
  for (size_t i = 0; i < work.pixels.size(); ++i) work.pixels[i] = static_cast<uint32_t>(i * 2654435761u);
  const int32_t f = 1 << kOverSampling;
  for (auto _ : state) {
    core::LayerBitmap out;
    out.Allocate(work.width / f, work.height / f);
    core::ParallelFor(static_cast<size_t>(out.height / 64),
                      render::ResolveThreadCount(render::DefaultRenderSettings()), [&](size_t band, int32_t) {
                        const int32_t oy = static_cast<int32_t>(band) * 64;
                        render::DownsampleBlocks(work.pixels.data() + int64_t{oy} * f * work.width,
                                                 work.width, out.pixels.data() + int64_t{oy} * out.width,
                                                 out.width, out.width, 64, f);
                      });
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(BM_DownsampleBands)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeStrip(benchmark::State& state) {
  const auto type = static_cast<exports::ImageFileType>(state.range(0));
  const exports::PixelView view = exports::PixelView::Of(Shared().strip.pixels);
  for (auto _ : state) {
    QByteArray bytes = exports::EncodeStill(view, type);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_EncodeStrip)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ArgName("type")
    ->Arg(static_cast<int>(exports::ImageFileType::kPng))
    ->Arg(static_cast<int>(exports::ImageFileType::kBmp32))
    ->Arg(static_cast<int>(exports::ImageFileType::kTga))
    ->Arg(static_cast<int>(exports::ImageFileType::kJpeg))
    ->Arg(static_cast<int>(exports::ImageFileType::kGif));

// Animated PNG as export writes it: every frame encoded (frames spread over the
// threads), the container assembled and the file written.
void BM_AnimatedPng(benchmark::State& state) {
  QTemporaryDir dir;
  exports::ExportSettings settings;
  settings.mode = exports::ExportMode::kAnimation;
  for (auto _ : state)
    benchmark::DoNotOptimize(exports::WriteRenderedStrip(Shared().strip, exports::ImageFileType::kPng,
                                                         settings, dir.filePath("anim.png")));
}
BENCHMARK(BM_AnimatedPng)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stitched PNG strip as export writes it: encoded and written.
void BM_WritePngStrip(benchmark::State& state) {
  QTemporaryDir dir;
  const exports::ExportSettings settings;
  for (auto _ : state)
    benchmark::DoNotOptimize(exports::WriteRenderedStrip(Shared().strip, exports::ImageFileType::kPng,
                                                         settings, dir.filePath("strip.png")));
}
BENCHMARK(BM_WritePngStrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rotating picture: one Image layer, a 512 x 512 picture (the benchmark dial drawn at
// that size) turned by 3.6 degrees a frame over 100 frames of 128 x 128 at 4x
// oversampling, as bench/vs-imagemagick renders it from the command line. The render to
// output size on one thread, then the PNG strip on one thread.
struct RotatingPicture {
  core::RecordingPrompt prompt;
  core::Document doc;
  exports::RenderedStrip strip;
  RotatingPicture() {
    core::Document dial;
    dial.prompt = &prompt;
    bench::BuildDial(dial);
    dial.prefs.OutputSizeX() = 512;
    dial.prefs.OutputSizeY() = 512;
    dial.prefs.OverSampling = 0;
    dial.RecomputeDerivedSizes();
    const core::LayerBitmap picture = render::RenderForExport(dial, {false, 0, -1});

    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
    doc.prompt = &prompt;
    doc.NewDesign();
    doc.ClearLayers();
    core::Prefs& p = doc.prefs;
    p.OutputSizeX() = 128;
    p.OutputSizeY() = 128;
    p.RenderFrames = 100;
    p.OverSampling = 2;
    p.AlignHorizontal = 0;
    core::Layer& layer = *doc.AppendLayer();
    layer.Primitive = core::kPrimImage;
    layer.ImageSurface = picture;
    layer.SourceWidth = picture.width;
    layer.SourceHeight = picture.height;
    layer.Angle = {0.0f, 356.4f, 1, 0};
    doc.RecomputeDerivedSizes();
    doc.MarkAllDirty();
  }
};

RotatingPicture& Rotating() {
  static RotatingPicture r;
  return r;
}

void BM_RotatingPictureRender(benchmark::State& state) {
  RotatingPicture& r = Rotating();
  const render::RenderSettings kept = render::DefaultRenderSettings();
  render::SetDefaultRenderSettings({1, render::KernelChoice::kFast});
  for (auto _ : state) {
    r.strip = exports::RenderStrip(r.doc, false);
    benchmark::DoNotOptimize(r.strip.pixels.pixels.data());
  }
  render::SetDefaultRenderSettings(kept);
}
BENCHMARK(BM_RotatingPictureRender)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RotatingPictureEncode(benchmark::State& state) {
  RotatingPicture& r = Rotating();
  if (r.strip.pixels.Empty()) r.strip = exports::RenderStrip(r.doc, false);
  const exports::PixelView view = exports::PixelView::Of(r.strip.pixels);
  for (auto _ : state) {
    QByteArray bytes = exports::EncodeStill(view, exports::ImageFileType::kPng, 1);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_RotatingPictureEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The benchmark dial (B1) rendered for export in bands, on 1, 2 and all threads: the
// render and the reduction alone, without reading the design or writing the file.
void BM_DialBands(benchmark::State& state) {
  static core::RecordingPrompt prompt;
  static core::Document dial;
  if (dial.layers.empty()) {
    dial.prompt = &prompt;
    bench::BuildDial(dial);
    dial.RecomputeDerivedSizes();
  }
  const render::RenderSettings kept = render::DefaultRenderSettings();
  render::SetDefaultRenderSettings({static_cast<int32_t>(state.range(0)), render::KernelChoice::kFast});
  for (auto _ : state) {
    exports::RenderedStrip strip = exports::RenderStrip(dial, false);
    benchmark::DoNotOptimize(strip.pixels.pixels.data());
  }
  render::SetDefaultRenderSettings(kept);
}
BENCHMARK(BM_DialBands)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
