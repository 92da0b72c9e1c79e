#include "export/gif_palette.h"

#include <unordered_map>

namespace exports {

std::optional<IndexedImage> ExactPaletteConversion(const PixelView& image) {
  if (image.Empty()) return std::nullopt;
  IndexedImage out;
  out.width = image.width;
  out.height = image.height;
  out.indices.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  out.palette[0] = kReservedPaletteColour;
  out.colours = 1;
  std::unordered_map<uint32_t, uint8_t> index_of;
  index_of.reserve(512);
  uint32_t last_rgb = 0;
  uint8_t last_index = 0;
  bool have_last = false;
  uint8_t* dst = out.indices.data();
  for (int32_t y = 0; y < image.height; ++y) {
    const uint32_t* src = image.Row(y);
    for (int32_t x = 0; x < image.width; ++x) {
      const uint32_t rgb = src[x] & 0x00FFFFFFu;
      if (!have_last || rgb != last_rgb) {
        auto it = index_of.find(rgb);
        if (it == index_of.end()) {
          if (out.colours == 256) return std::nullopt;
          out.palette[static_cast<size_t>(out.colours)] = rgb;
          it = index_of.emplace(rgb, static_cast<uint8_t>(out.colours)).first;
          ++out.colours;
        }
        last_rgb = rgb;
        last_index = it->second;
        have_last = true;
      }
      *dst++ = last_index;
    }
  }
  return out;
}

}  // namespace exports
