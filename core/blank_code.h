#pragma once
// A blank as the number reader, the control requests, the plug-ins' replies and the
// command line skip it: character codes 1..32. Header-only and without Qt, so that the
// plug-ins use the same rule.
#include <cstdint>

namespace core {

constexpr bool IsBlankCode(uint32_t c) {
  return c >= 1 && c <= 32;
}

}  // namespace core
