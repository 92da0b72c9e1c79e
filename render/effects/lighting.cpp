#include "render/effects/lighting.h"

#include <algorithm>

#include "render/effects/lighting_pixel.h"
#include "render/primitives/primitive_helpers.h"

namespace render {

LightingParams MakeLightingParams(const LayerFrameParams& p, bool edgeOwnDir) {
  LightingParams out;
  out.light = DirectionVector(p.lightDir);
  out.edge = edgeOwnDir ? DirectionVector(p.hilightDir) : out.light;
  out.specularDensity = p.lighting;
  out.edgeOffset = p.hilightOffset;
  out.edgeDensity = p.hilightDensity;
  return out;
}

namespace {

// The edge-highlight sum of pixel (x, y): trunc(a * (i * ex + j * ey)) over every opaque
// neighbour within the square of radius r. Positions outside the buffer add nothing, so
// the loops are clipped to it; the count of the square is (2r + 1)^2 regardless.
int64_t EdgeSum(const uint32_t* work, int32_t w, int32_t h, int32_t x, int32_t y, int32_t r, float ex,
                float ey) {
  const int32_t jLo = std::max(-r, -y), jHi = std::min(r, h - 1 - y);
  const int32_t iLo = std::max(-r, -x), iHi = std::min(r, w - 1 - x);
  int64_t sum = 0;
  for (int32_t j = jLo; j <= jHi; ++j) {
    const uint32_t* row = work + static_cast<size_t>(y + j) * static_cast<size_t>(w);
    const float jy = static_cast<float>(j) * ey;
    for (int32_t i = iLo; i <= iHi; ++i) {
      const uint32_t a = row[x + i] >> 24;
      if (a == 0) continue;
      sum += static_cast<int64_t>(static_cast<float>(a) * (static_cast<float>(i) * ex + jy));
    }
  }
  return sum;
}

}  // namespace

void LightingPass(uint32_t* work, int32_t w, int32_t h, const LightingParams& p) {
  if (work == nullptr || w <= 0 || h <= 0) return;
  if (p.specularDensity == 0 && p.edgeDensity == 0) return;  // the pass would change nothing

  const int64_t r64 = static_cast<int64_t>(std::min(w, h)) * p.edgeOffset / 200;
  // Beyond the buffer's size a larger radius adds only outside positions (no sum) but
  // more count; the radius is kept in int range for the count below.
  const int32_t r = static_cast<int32_t>(std::clamp<int64_t>(r64, -1, 1 << 20));
  const bool edge = p.edgeDensity != 0 && r > 0;
  const int64_t side = 2 * static_cast<int64_t>(r) + 1;
  const int64_t count = side * side;
  const int64_t edgeDivisor = static_cast<int64_t>(r) * 20;

  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float density = static_cast<float>(p.specularDensity);
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* row = work + static_cast<size_t>(y) * static_cast<size_t>(w);
    const float ny = (static_cast<float>(y) + 0.5f) * 2.0f / fh - 1.0f;
    const float lyny = p.light.dy * ny;
    for (int32_t x = 0; x < w; ++x) {
      int64_t delta = 0;
      if (edge) {
        const int64_t sum = EdgeSum(work, w, h, x, y, r, p.edge.dx, p.edge.dy);
        delta += (sum / count) * p.edgeDensity / edgeDivisor;
      }
      ApplyLightingDelta(row, x, x, delta, fw, p.light.dx, lyny, density);
    }
  }
}

}  // namespace render
