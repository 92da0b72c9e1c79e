#pragma once
// An 8-bit palette image: one index per pixel, rows top-down with no gap, and a
// 256-entry palette of 0x00RRGGBB colours.
#include <array>
#include <cstdint>
#include <vector>

namespace exports {

struct IndexedImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> indices;
  std::array<uint32_t, 256> palette{};
  int colours = 0;  // palette entries in use (1 .. 256)
};

}  // namespace exports
