#pragma once
// Bounds on decoded picture sizes. Picture headers come from files and documents, so a
// header that claims an absurd size is refused before anything is allocated.
#include <cstdint>

namespace storage {

// Largest picture we decode or build: 64 Mi pixels (256 MiB at 4 bytes a pixel), enough for
// long strips of large frames.
inline constexpr int64_t kMaxImagePixels = int64_t{64} * 1024 * 1024;
// Largest single dimension; strips can be long in one direction.
inline constexpr int32_t kMaxImageSide = 1 << 20;
// Largest layer strip allocated while a picture loads (2^29 pixels, the bound the renderer
// puts on one raster). Output size and frame counts come from documents; a larger strip is
// left to the renderer, which refuses such a design with a message.
inline constexpr int64_t kMaxStripPixels = int64_t{1} << 29;
// Largest picture file read at all: an uncompressed 32-bit BMP of kMaxImagePixels with its
// headers and palette.
inline constexpr int64_t kMaxPictureFileBytes = kMaxImagePixels * 4 + 65536;
// Allocation limit handed to the platform decoder, in MiB (it counts its own buffers).
inline constexpr int kDecoderAllocationLimitMiB = 512;

// True when w x h is a size we are willing to allocate (both sides positive).
inline bool ImageSizeAllowed(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

}  // namespace storage
