#pragma once
// Colour reduction to at most 256 colours for GIF, used when an image has too many
// distinct colours for an exact palette. Median cut over the image's colour histogram:
// the box of colours with the largest spread (variance along its widest axis, weighted
// by pixel count) is split at its weighted median until there are 256 boxes; each box
// becomes the pixel-weighted mean of its colours. No dithering, so flat areas of a
// control stay flat. Alpha is ignored. Deterministic and free of shared state.
#include "export/indexed_image.h"
#include "export/pixel_view.h"

namespace exports {

IndexedImage QuantizeColours(const PixelView& image, int max_colours = 256);

}  // namespace exports
