#include "render/effects/drop_shadow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/effects/diffuse_blur.h"
#include "render/effects/diffuse_blur_fast.h"
#include "render/effects/shadow_extrude_fast.h"
#include "render/effects/shadow_extrude_pixel.h"

namespace render {

DropShadowParams MakeDropShadowParams(const LayerFrameParams& p, bool ownDir, int32_t type, float gradate) {
  DropShadowParams out;
  out.dir = DirectionVector(ownDir ? p.shadowDir : p.lightDir);
  out.offset = p.shadowOffset;
  out.density = p.shadowDensity;
  out.diffuse = p.shadowDiffuse;
  out.type = type;
  out.gradate = gradate;
  return out;
}

void ShadowExtrude(uint32_t* out, const uint32_t* in, int32_t w, int32_t h, int32_t type, float gradate,
                   float offset, float dx, float dy, int32_t density, uint32_t colour) {
  if (out == nullptr || in == nullptr || w <= 0 || h <= 0) return;
  const ExtrudeSetup setup = MakeExtrudeSetup(type, gradate, offset, dx, dy, density);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          (ExtrudedAlpha(in, w, h, x, y, setup) << 24) + (colour & 0x00FFFFFFu);
    }
  }
}

void RenderDropShadow(uint32_t* dropShadow, uint32_t* shadowShape, const uint32_t* layerWork, int32_t w,
                      int32_t h, const DropShadowParams& p, const FramePlacement& place,
                      const RowWork& rows) {
  if (p.density == 0) return;
  const uint32_t colour = p.density < 0 ? 0x00FFFFFFu : 0u;
  const int32_t density = static_cast<int32_t>(std::min<int64_t>(std::llabs(p.density), INT32_MAX));
  const float o = static_cast<float>(std::min(place.frameW, place.frameH)) * p.offset / 100.0f;
  ShadowExtrudeFast(shadowShape, layerWork, w, h, p.type, p.gradate, o, p.dir.dx, p.dir.dy, density, colour,
                    place.x, place.y, rows);
  DiffuseBlurFastRadius(dropShadow, shadowShape, nullptr, 0, 0, 0, w, h,
                        DiffuseRadius(place.frameW, p.diffuse), rows);
}

Margins DropShadowReach(const DropShadowParams& p, int32_t frameW, int32_t frameH) {
  constexpr int32_t kAll = INT32_MAX;
  if (p.density == 0) return {};
  const float o = static_cast<float>(std::min(frameW, frameH)) * p.offset / 100.0f;
  const double sx = static_cast<double>(p.dir.dx * o), sy = static_cast<double>(p.dir.dy * o);
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::fabs(sx) > 1.0e9 || std::fabs(sy) > 1.0e9)
    return {kAll, kAll, kAll, kAll};
  // A shadow pixel reads the layer a fraction of the shift back, with its bilinear
  // neighbours (two pixels for the rounding of positions), then the blur widens it.
  const int64_t r = DiffuseRadius(frameW, p.diffuse);
  auto grow = [r](double v) {
    return static_cast<int32_t>(
        std::min<double>(std::ceil(std::max(v, 0.0)) + 2.0 + static_cast<double>(r), kAll));
  };
  return {grow(-sx), grow(-sy), grow(sx), grow(sy)};
}

void RenderDropShadow(uint32_t* dropShadow, uint32_t* shadowShape, const uint32_t* layerWork, int32_t w,
                      int32_t h, const DropShadowParams& p, KernelChoice kernels) {
  if (p.density == 0) return;
  const uint32_t colour = p.density < 0 ? 0x00FFFFFFu : 0u;
  const int32_t density = static_cast<int32_t>(std::min<int64_t>(std::llabs(p.density), INT32_MAX));
  const float o = static_cast<float>(std::min(w, h)) * p.offset / 100.0f;
  if (kernels == KernelChoice::kLiteral) {
    ShadowExtrude(shadowShape, layerWork, w, h, p.type, p.gradate, o, p.dir.dx, p.dir.dy, density, colour);
    DiffuseBlur(dropShadow, shadowShape, nullptr, 0, 0, 0, w, h, p.diffuse);
  } else {
    ShadowExtrudeFast(shadowShape, layerWork, w, h, p.type, p.gradate, o, p.dir.dx, p.dir.dy, density,
                      colour);
    DiffuseBlurFast(dropShadow, shadowShape, nullptr, 0, 0, 0, w, h, p.diffuse);
  }
}

}  // namespace render
