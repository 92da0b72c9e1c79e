#include "render/effects/reduction_radius.h"

#include <algorithm>
#include <cmath>

namespace render {

int32_t ReductionRadius(int32_t W, int32_t H, int32_t w, int32_t h, float zoomX) {
  if (w <= 0 || h <= 0) return 0;
  // W * 100 in 64 bits so that huge sources cannot wrap; the quotient fits an int for
  // every source the allocator accepts.
  const float qa = static_cast<float>(static_cast<int64_t>(W) * 100 / w);
  const float qb = static_cast<float>(static_cast<int64_t>(H) * 100 / h);
  const float a = qa / zoomX / 2.0f;
  const float b = qb / zoomX / 2.0f;
  const float r = std::min(a, b);
  if (std::isnan(r)) return 0;
  if (r >= static_cast<float>(kMaxReductionRadius)) return kMaxReductionRadius;
  if (r <= -static_cast<float>(kMaxReductionRadius)) return -kMaxReductionRadius;
  return static_cast<int32_t>(r);
}

}  // namespace render
