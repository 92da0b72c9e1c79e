#include "export/animated_gif.h"

#include <algorithm>
#include <optional>

#include "export/gif_structure.h"

namespace exports {

namespace {

void AppendWord(QByteArray& out, int v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}

}  // namespace

QByteArray AssembleAnimatedGif(const std::vector<QByteArray>& frames, const std::vector<int>& order,
                               int width, int height, const AnimationTiming& timing) {
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF || order.empty()) return {};
  std::vector<GifImageData> parsed;
  parsed.reserve(frames.size());
  for (const QByteArray& f : frames) {
    std::optional<GifImageData> d = ParseGifFirstImage(f);
    if (!d || d->width != width || d->height != height || d->left != 0 || d->top != 0) return {};
    parsed.push_back(std::move(*d));
  }
  for (int j : order)
    if (j < 0 || static_cast<size_t>(j) >= parsed.size()) return {};

  // Both fields are 16 bits wide in the file.
  const int delay = std::clamp(timing.durationMs / 10, 0, 0xFFFF);
  const int loops = std::clamp(timing.loops, 0, 0xFFFF);

  QByteArray out;
  out.append("GIF89a", 6);
  AppendWord(out, width);
  AppendWord(out, height);
  out.append('\x70');
  out.append('\0');
  out.append('\0');

  out.append("\x21\xFF\x0B", 3);
  out.append("NETSCAPE2.0", 11);
  out.append("\x03\x01", 2);
  AppendWord(out, loops);
  out.append('\0');

  for (int j : order) {
    const GifImageData& d = parsed[static_cast<size_t>(j)];
    out.append("\x21\xF9\x04\x00", 4);
    AppendWord(out, delay);
    out.append('\0');
    out.append('\0');

    out.append('\x2C');
    AppendWord(out, 0);
    AppendWord(out, 0);
    AppendWord(out, width);
    AppendWord(out, height);
    out.append(static_cast<char>(d.interlaced ? 0xC7 : 0x87));
    out.append(d.colourTable);
    out.append(d.imageData);
  }
  out.append('\x3B');
  return out;
}

}  // namespace exports
