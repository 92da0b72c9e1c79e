#pragma once
// Truncation toward zero into a 32-bit int, saturating at the type's limits; NaN gives 0.
// Header-only and without Qt, so that the plug-ins' client uses the same rule.
#include <cmath>
#include <cstdint>

namespace core {

inline int32_t TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace core
