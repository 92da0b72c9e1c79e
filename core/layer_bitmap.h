#pragma once
// A 32-bit raster: one word per pixel, 0xAARRGGBB (bytes B, G, R, A in memory),
// straight alpha, rows top-down with no gap. This is exactly QImage::Format_ARGB32,
// so QPainter can draw on the same pixels without a copy (see AsImage).
#include <QImage>
#include <cstdint>
#include <vector>

#include "platform/memory_hints.h"

namespace core {

struct LayerBitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
  uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  const uint32_t* Row(int y) const {
    return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
  }
  uint32_t& At(int x, int y) { return Row(y)[x]; }
  uint32_t At(int x, int y) const { return Row(y)[x]; }

  // Allocates w x h pixels cleared to 0. A zero or negative dimension leaves the raster
  // empty. Returns false (and leaves the raster empty) when memory cannot be had.
  bool Allocate(int32_t w, int32_t h) {
    Release();
    if (w <= 0 || h <= 0) return true;
    try {
      const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
      pixels.reserve(n);
      // A strip of a long animation spans hundreds of megabytes: touching it first then
      // takes far fewer page faults.
      platform::PreferLargePages(pixels.data(), n * sizeof(uint32_t));
      pixels.assign(n, 0u);
    } catch (const std::bad_alloc&) {
      pixels.clear();
      return false;
    }
    width = w;
    height = h;
    return true;
  }
  void Release() {
    std::vector<uint32_t>().swap(pixels);
    width = 0;
    height = 0;
  }
  void Fill(uint32_t value) { std::fill(pixels.begin(), pixels.end(), value); }

  // A QImage over the same pixels (no copy); valid while this raster is not resized.
  QImage AsImage() {
    if (Empty()) return QImage();
    return QImage(reinterpret_cast<uchar*>(pixels.data()), width, height, width * 4, QImage::Format_ARGB32);
  }
  const QImage AsImage() const {
    if (Empty()) return QImage();
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * 4,
                  QImage::Format_ARGB32);
  }
};

}  // namespace core
