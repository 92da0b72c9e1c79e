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
