#include "render/effects/light_vector.h"

#include "render/primitives/primitive_helpers.h"

#include <cmath>

namespace render {

LightVector DirectionVector(int32_t degrees) {
  const float r = static_cast<float>(degrees) * kPiFloat / 180.0f;
  return LightVector{-std::sin(r), std::cos(r)};
}

}  // namespace render
