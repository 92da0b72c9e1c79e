// The benchmark designs rendered in process: the dial (B1) and the slider (B2) as full
// render passes of every layer on buffers already set up, the reference pass on one thread against the fast
// one on 1, 2 and all cores; and the dial in preview mode (B3) re-rendered after an edit of one layer, the
// composition included, on one core, as the strip pass and as the editor's projection does it.
#include <benchmark/benchmark.h>

#include <functional>
#include <thread>

#include "bench/designs/bench_designs.h"
#include "core/document.h"
#include "core/prompt.h"
#include "render/effects/projection.h"
#include "render/effects/render_all_frames.h"
#include "render/effects/renderer.h"

namespace {

struct Rig {
  core::RecordingPrompt prompt;
  core::Document doc;
  std::unique_ptr<render::Renderer> renderer;

  Rig(const std::function<void(core::Document&)>& build, int32_t viewMode) {
    doc.prompt = &prompt;
    build(doc);
    doc.viewMode = viewMode;
    doc.RecomputeDerivedSizes();
    renderer = std::make_unique<render::Renderer>(doc);
    renderer->SetupBuffers();
  }
};

render::RenderSettings Settings(const benchmark::State& state) {
  return {static_cast<int32_t>(state.range(1)),
          state.range(0) != 0 ? render::KernelChoice::kFast : render::KernelChoice::kLiteral};
}

void FullPass(benchmark::State& state, const std::function<void(core::Document&)>& build) {
  Rig rig(build, core::kViewRender);
  const render::RenderSettings s = Settings(state);
  // The strips are touched once before timing, as in an editor that renders again: the
  // first pass after the buffer set-up also pays for the system's mapping of their pages.
  // The workers' buffers are kept from pass to pass, as the editor's renderer keeps them.
  render::RenderScratch scratch;
  render::RenderAllFrames(rig.doc, rig.renderer->Buffers(), false, -1, {0, render::KernelChoice::kFast},
                          scratch);
  for (auto _ : state) {
    rig.doc.MarkAllDirty();
    render::RenderAllFrames(rig.doc, rig.renderer->Buffers(), false, -1, s, scratch);
    benchmark::DoNotOptimize(rig.renderer->OutputStrip().pixels.data());
  }
  state.counters["threads"] = render::ResolveThreadCount(s);
}

void BM_B1_Dial(benchmark::State& state) {
  FullPass(state, bench::BuildDial);
}
void BM_B2_Slider(benchmark::State& state) {
  FullPass(state, bench::BuildSlider);
}

// Args: fast (0 literal, 1 fast), threads (0 = all cores). The literal pass takes
// seconds, so it runs once; the fast ones as often as the library sees fit.
void LiteralArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"fast", "threads"})->Args({0, 1})->Iterations(1);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}
void FastArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"fast", "threads"})->Args({1, 1})->Args({1, 2});
  // Counts between two and all cores, where the machine has them.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  for (int threads : {4, 8})
    if (threads < cores) b->Args({1, threads});
  b->Args({1, 0});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_B1_Dial)->Apply(LiteralArgs);
BENCHMARK(BM_B1_Dial)->Apply(FastArgs);
BENCHMARK(BM_B2_Slider)->Apply(LiteralArgs);
BENCHMARK(BM_B2_Slider)->Apply(FastArgs);

// One edit of the face (its brightness), then the pass that re-renders that layer alone
// and composes all six strips.
void BM_B3_Edit(benchmark::State& state) {
  Rig rig(bench::BuildDial, core::kViewPreview);
  const render::RenderSettings s = Settings(state);
  render::RenderScratch scratch;
  render::RenderAllFrames(rig.doc, rig.renderer->Buffers(), false, -1, s, scratch);
  core::Layer& face = *rig.doc.layers[bench::kDialFace];
  int32_t step = 0;
  for (auto _ : state) {
    step = (step + 1) % 20;
    face.Brightness.v1 = step;
    face.Dirty = 1;
    render::RenderAllFrames(rig.doc, rig.renderer->Buffers(), false, -1, s, scratch);
    benchmark::DoNotOptimize(rig.renderer->OutputStrip().pixels.data());
  }
}
BENCHMARK(BM_B3_Edit)
    ->ArgNames({"fast", "threads"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same edit as the editor's renderer makes it: the face selected, its frames drawn
// and put between the composition under it and the pixels over it (render::Projection).
void BM_B3_EditSelected(benchmark::State& state) {
  Rig rig(bench::BuildDial, core::kViewPreview);
  const render::RenderSettings s = Settings(state);
  render::RenderScratch scratch;
  render::Projection projection;
  core::LayerBitmap output;
  output.Allocate(rig.doc.prefs.WorkStripWidth, rig.doc.prefs.WorkStripHeight);
  rig.doc.currentLayer = bench::kDialFace + 1;
  projection.Render(rig.doc, output, s, scratch);
  core::Layer& face = *rig.doc.layers[bench::kDialFace];
  int32_t step = 0;
  for (auto _ : state) {
    step = (step + 1) % 20;
    face.Brightness.v1 = step;
    face.Dirty = 1;
    projection.Render(rig.doc, output, s, scratch);
    benchmark::DoNotOptimize(output.pixels.data());
  }
}
BENCHMARK(BM_B3_EditSelected)
    ->ArgNames({"fast", "threads"})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
