#include "render/effects/inside_shadow.h"

#include <algorithm>
#include <cstdlib>

#include "render/effects/diffuse_blur.h"
#include "render/effects/diffuse_blur_fast.h"
#include "render/effects/row_bands.h"

namespace render {

InsideShadowParams MakeInsideShadowParams(const LayerFrameParams& p, bool ownDir) {
  InsideShadowParams out;
  out.dir = DirectionVector(ownDir ? p.ishadowDir : p.lightDir);
  out.offset = p.ishadowOffset;
  out.density = p.ishadowDensity;
  out.diffuse = p.ishadowDiffuse;
  return out;
}

namespace {

// trunc(v) for a blur shift; NaN and far values become far shifts that read only the
// edge pixel, as the literal shift would.
inline int32_t TruncShift(float v) {
  if (v != v) return 0;
  return static_cast<int32_t>(std::clamp(v, -1.0e9f, 1.0e9f));
}

}  // namespace

namespace {

void InsideShadow(uint32_t* innerShadow, uint32_t* shadowShape, const uint32_t* layerWork, int32_t w,
                  int32_t h, const InsideShadowParams& p, const FramePlacement& place, KernelChoice kernels,
                  const RowWork& rows) {
  if (p.density == 0 || innerShadow == nullptr || shadowShape == nullptr || layerWork == nullptr) return;
  if (w <= 0 || h <= 0) return;
  const uint32_t colour = p.density < 0 ? 0x00FFFFFFu : 0u;
  const int64_t density = std::llabs(static_cast<int64_t>(p.density));
  // Densities beyond 100 overflow the alpha byte; only its low eight bits are kept.
  const uint32_t fill = (static_cast<uint32_t>((density * 255 / 100) & 0xFF) << 24) | colour;
  const float o = static_cast<float>(std::min(place.frameW, place.frameH)) * p.offset / 100.0f;

  ForRowBands(0, h, 64, rows.threads, [&](int32_t y0, int32_t y1, int32_t) {
    rows.CheckAt(0);
    const size_t end = static_cast<size_t>(y1) * static_cast<size_t>(w);
    for (size_t i = static_cast<size_t>(y0) * static_cast<size_t>(w); i < end; ++i) {
      const int64_t inverse = 255 - static_cast<int64_t>(layerWork[i] >> 24);
      shadowShape[i] = (static_cast<uint32_t>((inverse * density / 100) & 0xFF) << 24) | colour;
    }
  });
  const int32_t sx = TruncShift(-o * p.dir.dx), sy = TruncShift(-o * p.dir.dy);
  if (kernels == KernelChoice::kLiteral)
    DiffuseBlur(innerShadow, shadowShape, layerWork, fill, sx, sy, w, h, p.diffuse);
  else
    DiffuseBlurFastRadius(innerShadow, shadowShape, layerWork, fill, sx, sy, w, h,
                          DiffuseRadius(place.frameW, p.diffuse), rows);
}

}  // namespace

void RenderInsideShadow(uint32_t* innerShadow, uint32_t* shadowShape, const uint32_t* layerWork, int32_t w,
                        int32_t h, const InsideShadowParams& p, KernelChoice kernels) {
  InsideShadow(innerShadow, shadowShape, layerWork, w, h, p, FramePlacement::Whole(w, h), kernels, 1);
}

void RenderInsideShadow(uint32_t* innerShadow, uint32_t* shadowShape, const uint32_t* layerWork, int32_t w,
                        int32_t h, const InsideShadowParams& p, const FramePlacement& place,
                        const RowWork& rows) {
  InsideShadow(innerShadow, shadowShape, layerWork, w, h, p, place, KernelChoice::kFast, rows);
}

}  // namespace render
