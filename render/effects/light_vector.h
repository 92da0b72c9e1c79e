#pragma once
// The unit vector of a light direction: shadows fall along it, away from the light.
#include <cstdint>

namespace render {

struct LightVector {
  float dx = 0.0f;
  float dy = 1.0f;
};

// For theta degrees (0 = light from above, clockwise): r = theta * 3.1415927 / 180 and
// (dx, dy) = (-sin r, cos r), all in single precision. 0 gives (0, 1), pointing down.
LightVector DirectionVector(int32_t degrees);

}  // namespace render
