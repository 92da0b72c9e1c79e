// Each procedural primitive rasterised at 512 x 512, with the parameters that exercise its
// costly paths (highlights, bevels, softness, texture where it reads one).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/layer.h"
#include "core/layer_bitmap.h"
#include "render/primitives/circle_primitive.h"
#include "render/primitives/image_primitive.h"
#include "render/primitives/line_primitive.h"
#include "render/primitives/line_set_primitive.h"
#include "render/primitives/prim_canvas.h"
#include "render/primitives/radiate_line_primitive.h"
#include "render/primitives/rect_fill_primitive.h"
#include "render/primitives/rect_primitive.h"
#include "render/primitives/round_face_primitive.h"
#include "render/primitives/texture.h"
#include "render/primitives/triangle_primitive.h"
#include "render/primitives/wave_circle_primitive.h"

namespace {

constexpr int kSize = 512;

struct Target {
  core::LayerBitmap bitmap;
  render::PrimCanvas canvas;
  Target() {
    bitmap.Allocate(kSize, kSize);
    canvas.source = &bitmap;
    canvas.pixels = bitmap.pixels.data();
    canvas.width = canvas.height = kSize;
  }
};

core::LayerParams Params() {
  core::LayerParams p;
  p.ColR = 180;
  p.ColG = 160;
  p.ColB = 140;
  p.PrimSpecular = 60;
  p.PrimDiffuse = 20;
  p.PrimEmboss = 20;
  p.PrimEmbossDiffuse = 30;
  p.PrimRound = 20;
  p.PrimWidth = 10;
  p.PrimLength = 50;
  return p;
}

// A 128 x 128 noise texture at depth 30, as a textured face would use it (built in
// memory, so the figures do not depend on where the texture library lies).
render::LayerTexture Texture() {
  auto entry = std::make_shared<core::TextureEntry>();
  entry->Width = entry->Height = 128;
  entry->Heights.resize(128 * 128);
  uint32_t seed = 12345;
  for (uint32_t& v : entry->Heights) {
    seed = seed * 1664525u + 1013904223u;
    v = seed >> 24;
  }
  entry->Loaded = true;
  render::LayerTexture t;
  t.keep = entry;
  t.entry = entry.get();
  t.depth = 30;
  t.zoom = 100;
  return t;
}

template <class Draw>
void Run(benchmark::State& state, Draw draw) {
  Target t;
  for (auto _ : state) {
    draw(t.canvas);
    benchmark::DoNotOptimize(t.bitmap.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kSize * kSize);
}

void BM_Circle(benchmark::State& s) {
  const auto p = Params();
  Run(s, [&](render::PrimCanvas& c) { render::DrawCircle(c, p); });
}
void BM_CircleFill(benchmark::State& s) {
  const auto p = Params();
  const auto tex = Texture();
  Run(s, [&](render::PrimCanvas& c) { render::DrawRoundFace(c, p, tex, render::kRoundFaceFlat); });
}
void BM_MetalCircle(benchmark::State& s) {
  const auto p = Params();
  const auto tex = Texture();
  Run(s, [&](render::PrimCanvas& c) { render::DrawRoundFace(c, p, tex, render::kRoundFaceMetal); });
}
void BM_Sphere(benchmark::State& s) {
  const auto p = Params();
  const auto tex = Texture();
  Run(s, [&](render::PrimCanvas& c) { render::DrawRoundFace(c, p, tex, render::kRoundFaceSphere); });
}
void BM_WaveCircle(benchmark::State& s) {
  const auto p = Params();
  const auto tex = Texture();
  Run(s, [&](render::PrimCanvas& c) { render::DrawWaveCircle(c, p, tex); });
}
void BM_Rect(benchmark::State& s) {
  const auto p = Params();
  Run(s, [&](render::PrimCanvas& c) { render::DrawRect(c, p); });
}
void BM_RectFill(benchmark::State& s) {
  const auto p = Params();
  const auto tex = Texture();
  Run(s, [&](render::PrimCanvas& c) { render::DrawRectFill(c, p, tex); });
}
void BM_Triangle(benchmark::State& s) {
  const auto p = Params();
  const auto tex = Texture();
  Run(s, [&](render::PrimCanvas& c) { render::DrawTriangle(c, p, tex); });
}
void BM_Line(benchmark::State& s) {
  const auto p = Params();
  Run(s, [&](render::PrimCanvas& c) { render::DrawLine(c, p); });
}
void BM_RadiateLine(benchmark::State& s) {
  auto p = Params();
  p.PrimAngleStep = static_cast<float>(s.range(0));
  Run(s, [&](render::PrimCanvas& c) { render::DrawRadiateLine(c, p); });
}
void BM_HLines(benchmark::State& s) {
  const auto p = Params();
  Run(s, [&](render::PrimCanvas& c) { render::DrawLineSet(c, p, false); });
}
void BM_VLines(benchmark::State& s) {
  const auto p = Params();
  Run(s, [&](render::PrimCanvas& c) { render::DrawLineSet(c, p, true); });
}

// Keyed transparency with IntelliAlpha 100 (alpha step 1) over a 512 x 512 picture: half
// key colour, half other colours (random), as a keyed picture with an object on it.
// Arg 0: the literal loop over the alpha steps; arg 1: the direct form the renderer uses.
void BM_UnblendKey(benchmark::State& s) {
  const uint32_t key = 0x3060A0u;
  std::vector<uint32_t> picture(kSize * kSize);
  uint32_t seed = 777;
  for (size_t i = 0; i < picture.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    picture[i] = i % 2 == 0 ? key : seed >> 8;
  }
  const bool direct = s.range(0) != 0;
  std::vector<uint32_t> out(picture.size());
  for (auto _ : s) {
    for (size_t i = 0; i < picture.size(); ++i)
      out[i] =
          direct ? render::UnblendKey(key, picture[i], 1) : render::UnblendKeyLiteral(key, picture[i], 1);
    benchmark::DoNotOptimize(out.data());
  }
  s.SetItemsProcessed(s.iterations() * kSize * kSize);
}

}  // namespace

BENCHMARK(BM_Circle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircleFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetalCircle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sphere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaveCircle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Triangle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Line)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RadiateLine)->Arg(45)->Arg(6)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnblendKey)->ArgName("direct")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
