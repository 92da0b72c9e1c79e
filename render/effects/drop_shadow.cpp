#include "render/effects/drop_shadow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/effects/diffuse_blur.h"
#include "render/effects/diffuse_blur_fast.h"
#include "render/effects/shadow_extrude_fast.h"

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

namespace {

// floor(v) as an integer, with NaN and far positions mapped outside every buffer.
inline int64_t FloorPos(float v) {
  if (!(v > -1.0e9f)) return INT32_MIN;  // also NaN
  if (v > 1.0e9f) return INT32_MAX;
  return static_cast<int64_t>(std::floor(v));
}

inline float AlphaAt(const uint32_t* in, int32_t w, int32_t h, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
  return static_cast<float>(in[y * w + x] >> 24);
}

}  // namespace

void ShadowExtrude(uint32_t* out, const uint32_t* in, int32_t w, int32_t h, int32_t type, float gradate,
                   float offset, float dx, float dy, int32_t density, uint32_t colour) {
  if (out == nullptr || in == nullptr || w <= 0 || h <= 0) return;
  // Copies of a "Line": trunc(offset), one pixel apart; a negative offset gives none.
  int64_t n = 1;
  if (type == kShadowLine) {
    n = static_cast<int64_t>(std::clamp(offset, -2.0e9f, 2.0e9f));
    if (offset != offset) n = 0;
    if (n == 0) n = 1;
  }
  const float fn = static_cast<float>(n);
  const float stepX = dx * offset;  // the shift of copy k is k * stepX / n
  const float stepY = dy * offset;
  const float fdensity = static_cast<float>(density);

  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      float best = 0.0f;
      for (int64_t k = 1; k <= n; ++k) {
        const float fk = static_cast<float>(k);
        const float sy = static_cast<float>(y) - fk * stepY / fn;
        const float sx = static_cast<float>(x) - fk * stepX / fn;
        const int64_t x0 = FloorPos(sx);
        const int64_t y0 = FloorPos(sy);
        // The copies move away from (x, y) one way; once a copy's four taps have all
        // left the buffer, every farther copy reads only zeros and cannot raise best.
        if (x0 + 1 < 0 || y0 + 1 < 0 || x0 >= w || y0 >= h) break;
        const float fx = sx - static_cast<float>(x0);
        const float fy = sy - static_cast<float>(y0);
        const float a00 = AlphaAt(in, w, h, x0, y0);
        const float a10 = AlphaAt(in, w, h, x0 + 1, y0);
        const float a01 = AlphaAt(in, w, h, x0, y0 + 1);
        const float a11 = AlphaAt(in, w, h, x0 + 1, y0 + 1);
        const float top = a00 + (a10 - a00) * fx;
        const float bottom = a01 + (a11 - a01) * fx;
        const float a = top + (bottom - top) * fy;
        const float weight = (fn - fk + 1.0f) * gradate / fn + (100.0f - gradate);
        const float value = weight * a * 0.01f;
        best = std::max(best, value);
      }
      const float level = fdensity * best / 100.0f;
      // Densities beyond 100 overflow the alpha byte; only its low eight bits are kept.
      const int64_t alpha = level < 1.0e15f ? static_cast<int64_t>(level) : 0;
      out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          (static_cast<uint32_t>(alpha & 0xFF) << 24) + (colour & 0x00FFFFFFu);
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
