#pragma once
// Exact palette conversion for GIF: the distinct RGB values of an image (alpha ignored)
// in the order they first appear, row by row, after a reserved entry 0. Pixels take the
// index of their own colour, so the GIF shows every colour unchanged.
#include <optional>

#include "export/indexed_image.h"
#include "export/pixel_view.h"

namespace exports {

// Colour of the reserved entry 0; no pixel is mapped to it.
inline constexpr uint32_t kReservedPaletteColour = 0x000000;

// The exact conversion, or nothing when the image has more than 255 distinct colours
// (with the reserved entry they would need more than 256 entries).
std::optional<IndexedImage> ExactPaletteConversion(const PixelView& image);

}  // namespace exports
