#pragma once
// The last step of the lighting pass for one pixel, shared by LightingPass and its fast
// twin: the specular term of column x (the row's part precomputed) joins the edge
// highlight's delta, and the sum brightens or darkens the pixel's colour.
#include <algorithm>
#include <cstdint>

#include "render/effects/lighting.h"
#include "render/primitives/primitive_helpers.h"

namespace render {

// trunc toward zero of a float that may exceed the int range (huge densities).
inline int64_t TruncToInt64(float v) {
  if (!(v == v)) return 0;
  if (v > 9.0e18f) return INT64_MAX;
  if (v < -9.0e18f) return INT64_MIN;
  return static_cast<int64_t>(v);
}

// The pixel at row[x] lies in column frameX of a frame fw wide; lyny = light.dy * ny of
// its row; density = the specular density as a float.
inline void ApplyLightingDelta(uint32_t* row, int32_t x, int32_t frameX, int64_t delta, float fw,
                               float lightDx, float lyny, float density) {
  const float nx = (static_cast<float>(frameX) + 0.5f) * 2.0f / fw - 1.0f;
  delta += TruncToInt64(-(lightDx * nx + lyny) * density * 255.0f / 100.0f);
  const uint32_t c = row[x];
  const int32_t d = static_cast<int32_t>(std::clamp<int64_t>(delta, -256, 256));
  row[x] = (c & 0xFF000000u) |
           Brighten(static_cast<int32_t>((c >> 16) & 0xFFu), static_cast<int32_t>((c >> 8) & 0xFFu),
                    static_cast<int32_t>(c & 0xFFu), d);
}

}  // namespace render
