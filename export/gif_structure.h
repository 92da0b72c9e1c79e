#pragma once
// Finding the parts of an encoded single-image GIF that an animation frame carries
// over: its colour table and its compressed image data. The file is walked block by
// block, so extensions, colour-table sizes and local tables are all handled.
#include <QByteArray>
#include <cstdint>
#include <optional>

namespace exports {

struct GifImageData {
  uint16_t width = 0;  // of the first image
  uint16_t height = 0;
  uint16_t left = 0;
  uint16_t top = 0;
  bool interlaced = false;
  QByteArray colourTable;  // the image's local table, else the global one; 768 bytes, zero-padded
  QByteArray imageData;    // LZW minimum code size, the data sub-blocks and their zero terminator
};

// Nothing when the bytes are not a GIF, are cut short, or hold no image or no colour table.
std::optional<GifImageData> ParseGifFirstImage(const QByteArray& gif);

}  // namespace exports
