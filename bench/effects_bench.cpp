// The kernels of the effect chain on a 256 x 256 frame (a 128 x 128 output at 2x
// oversampling): resampling, lighting, shadows, colour adjustment, composition and the
// final reduction. Kernels with a fast form are measured in both forms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "render/effects/box_filter_fast.h"
#include "render/effects/color_adjust.h"
#include "render/effects/compose_layers.h"
#include "render/effects/diffuse_blur.h"
#include "render/effects/diffuse_blur_fast.h"
#include "render/effects/downsample.h"
#include "render/effects/drop_shadow.h"
#include "render/effects/lighting.h"
#include "render/effects/lighting_fast.h"
#include "render/effects/sampling.h"

namespace {

constexpr int kSize = 256;
using Pixels = std::vector<uint32_t>;

// An antialiased opaque disc on transparency, like a layer after the resample pass.
Pixels Disc(int size) {
  Pixels p(static_cast<size_t>(size) * size, 0u);
  const float c = size * 0.5f, r = size * 0.38f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
      const float a = std::fmin(std::fmax(r - d + 0.5f, 0.0f), 1.0f);
      p[static_cast<size_t>(y) * size + x] = static_cast<uint32_t>(a * 255.0f) << 24 | 0x708090u;
    }
  }
  return p;
}

void CountPixels(benchmark::State& state, int64_t perIteration) {
  state.SetItemsProcessed(state.iterations() * perIteration);
}

void BM_ResampleBilinear(benchmark::State& state) {
  const Pixels src = Disc(kSize);
  const render::SourceView view{src.data(), kSize, kSize};
  Pixels out(src.size());
  for (auto _ : state) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        out[static_cast<size_t>(y) * kSize + x] =
            render::SampleBilinearAt(view, x * 0.93 + 9.3, y * 0.93 + 9.3, 0);
    benchmark::DoNotOptimize(out.data());
  }
  CountPixels(state, kSize * kSize);
}

// A source 4x (r = 2) or 44x (r = 22, thinned taps) larger than the frame.
void BM_ResampleBox(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  const int frame = 64;
  const Pixels src = Disc(frame * factor);
  const render::SourceView view{src.data(), frame * factor, frame * factor};
  const int32_t r = factor / 2;
  Pixels out(static_cast<size_t>(frame) * frame);
  for (auto _ : state) {
    for (int y = 0; y < frame; ++y)
      for (int x = 0; x < frame; ++x)
        out[static_cast<size_t>(y) * frame + x] =
            render::SampleBox(view, (x + 0.5) * factor, (y + 0.5) * factor, r);
    benchmark::DoNotOptimize(out.data());
  }
  CountPixels(state, frame * frame);
}
// The same 4x reduction from summed-area tables, the table built in every iteration
// (once per frame in the effect chain).
void BM_ResampleBoxTable(benchmark::State& state) {
  const int factor = 4, frame = 64;
  const Pixels src = Disc(frame * factor);
  const render::SourceView view{src.data(), frame * factor, frame * factor};
  Pixels out(static_cast<size_t>(frame) * frame);
  for (auto _ : state) {
    const render::BoxFilterTable table(view);
    for (int y = 0; y < frame; ++y)
      for (int x = 0; x < frame; ++x)
        out[static_cast<size_t>(y) * frame + x] = table.Sample((x + 0.5) * factor, (y + 0.5) * factor, 2);
    benchmark::DoNotOptimize(out.data());
  }
  CountPixels(state, frame * frame);
}
BENCHMARK(BM_ResampleBilinear);
BENCHMARK(BM_ResampleBox)->Arg(4)->Arg(44);
BENCHMARK(BM_ResampleBoxTable);

render::LightingParams Lighting() {
  render::LightingParams p;
  p.light = render::DirectionVector(-45);
  p.edge = p.light;
  p.specularDensity = 30;
  p.edgeOffset = 5;  // r = 6 on 256 pixels
  p.edgeDensity = 80;
  return p;
}

template <void (*Pass)(uint32_t*, int32_t, int32_t, const render::LightingParams&)>
void BM_Lighting(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Pixels src = Disc(size);
  Pixels work = src;
  const render::LightingParams p = Lighting();
  for (auto _ : state) {
    state.PauseTiming();
    work = src;
    state.ResumeTiming();
    Pass(work.data(), size, size, p);
    benchmark::DoNotOptimize(work.data());
  }
  CountPixels(state, static_cast<int64_t>(size) * size);
}
// 256: the dial's frame at 2x oversampling (r = 6); 512: its preview frame (r = 12).
BENCHMARK(BM_Lighting<render::LightingPass>)->Name("BM_LightingPass/literal")->Arg(kSize)->Arg(2 * kSize);
BENCHMARK(BM_Lighting<render::LightingPassFast>)->Name("BM_LightingPass/fast")->Arg(kSize)->Arg(2 * kSize);

void BM_ShadowExtrude(benchmark::State& state) {
  const Pixels src = Disc(kSize);
  Pixels out(src.size());
  const render::LightVector d = render::DirectionVector(-45);
  const int32_t type = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    render::ShadowExtrude(out.data(), src.data(), kSize, kSize, type, 100.0f, 10.0f, d.dx, d.dy, 60, 0);
    benchmark::DoNotOptimize(out.data());
  }
  CountPixels(state, kSize * kSize);
}
BENCHMARK(BM_ShadowExtrude)->Arg(render::kShadowSpot)->Arg(render::kShadowLine);

using BlurFn = void (*)(uint32_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, int32_t, int32_t,
                        int32_t, int32_t);
template <BlurFn Blur>
void BM_Blur(benchmark::State& state) {
  const Pixels src = Disc(kSize);
  Pixels out(src.size());
  const int32_t diffuse = static_cast<int32_t>(state.range(0));  // 30: r = 9, 100: r = 32
  for (auto _ : state) {
    Blur(out.data(), src.data(), nullptr, 0, 3, 3, kSize, kSize, diffuse);
    benchmark::DoNotOptimize(out.data());
  }
  CountPixels(state, kSize * kSize);
}
BENCHMARK(BM_Blur<render::DiffuseBlur>)->Name("BM_DiffuseBlur/literal")->Arg(30)->Arg(100);
BENCHMARK(BM_Blur<render::DiffuseBlurFast>)->Name("BM_DiffuseBlur/fast")->Arg(30)->Arg(100);

void BM_ColorAdjust(benchmark::State& state) {
  const Pixels src = Disc(kSize);
  Pixels out(src.size());
  const render::ColorAdjust adjust(20, 30, -40, 300);
  for (auto _ : state) {
    for (size_t i = 0; i < src.size(); ++i) out[i] = adjust.Apply(src[i]);
    benchmark::DoNotOptimize(out.data());
  }
  CountPixels(state, kSize * kSize);
}
BENCHMARK(BM_ColorAdjust);

// One layer strip of 128 frames put over the output strip.
void BM_ComposeOver(benchmark::State& state) {
  const Pixels frame = Disc(kSize);
  Pixels layer, out(frame.size() * 128, 0xFF202020u);
  for (int f = 0; f < 128; ++f) layer.insert(layer.end(), frame.begin(), frame.end());
  for (auto _ : state) {
    render::ComposeOver(out.data(), layer.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  CountPixels(state, static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_ComposeOver);

// The strip of 128 frames reduced from 2x oversampling to output size.
void BM_Downsample(benchmark::State& state) {
  const Pixels frame = Disc(kSize);
  Pixels strip;
  for (int f = 0; f < 128; ++f) strip.insert(strip.end(), frame.begin(), frame.end());
  Pixels out(strip.size() / 4);
  for (auto _ : state) {
    render::DownsampleBlocks(strip.data(), kSize, out.data(), kSize / 2, kSize / 2, kSize / 2 * 128, 2);
    benchmark::DoNotOptimize(out.data());
  }
  CountPixels(state, static_cast<int64_t>(strip.size()));
}
BENCHMARK(BM_Downsample);

}  // namespace
