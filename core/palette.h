#pragma once
// The design's 24 colour registers. Each holds a colour as 0x00BBGGRR (red in the low
// byte); the colour picker works in 0x00RRGGBB, so hand-over swaps the outer bytes.
#include <array>
#include <cstdint>

#include "core/limits.h"

namespace core {

struct Palette {
  std::array<int32_t, kPaletteSize> Col = Defaults();

  static constexpr std::array<int32_t, kPaletteSize> Defaults() {
    return {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
            0xDCDCDC, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
            0x404040, 0x404040, 0x404040, 0x404040, 0x404040, 0x404040, 0x404040, 0x404040};
  }
  void Reset() { Col = Defaults(); }
  bool operator==(const Palette&) const = default;
};

// 0x00BBGGRR <-> 0x00RRGGBB.
constexpr int32_t SwapRedBlue(int32_t c) {
  return (c & 0xFF00) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF);
}

}  // namespace core
