#include "export/animated_png.h"

#include <algorithm>
#include <optional>

#include "export/png_chunks.h"

namespace exports {

QByteArray AssembleAnimatedPng(const std::vector<QByteArray>& frames, const std::vector<int>& order,
                               int width, int height, const AnimationTiming& timing) {
  if (width <= 0 || height <= 0 || order.empty()) return {};
  std::vector<QByteArray> data;
  data.reserve(frames.size());
  for (const QByteArray& f : frames) {
    std::optional<PngImageData> d = ExtractPngImageData(f);
    if (!d || d->width != static_cast<uint32_t>(width) || d->height != static_cast<uint32_t>(height) ||
        d->bitDepth != 8 || d->colourType != 6 || d->interlace != 0)
      return {};
    data.push_back(std::move(d->compressed));
  }
  for (int j : order)
    if (j < 0 || static_cast<size_t>(j) >= data.size()) return {};

  const uint16_t delay = static_cast<uint16_t>(std::clamp(timing.durationMs, 0, 0xFFFF));
  const uint32_t loops = static_cast<uint32_t>(std::max(timing.loops, 0));

  QByteArray out = PngSignatureAndRgbaHeader(static_cast<uint32_t>(width), static_cast<uint32_t>(height));

  QByteArray actl;
  AppendBigEndian32(actl, static_cast<uint32_t>(order.size()));
  AppendBigEndian32(actl, loops);
  AppendPngChunk(out, "acTL", actl);

  uint32_t sequence = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    QByteArray fctl;
    AppendBigEndian32(fctl, sequence++);
    AppendBigEndian32(fctl, static_cast<uint32_t>(width));
    AppendBigEndian32(fctl, static_cast<uint32_t>(height));
    AppendBigEndian32(fctl, 0);
    AppendBigEndian32(fctl, 0);
    AppendBigEndian16(fctl, delay);
    AppendBigEndian16(fctl, 1000);
    fctl.append('\x01');
    fctl.append('\x00');
    AppendPngChunk(out, "fcTL", fctl);

    const QByteArray& compressed = data[static_cast<size_t>(order[k])];
    if (k == 0) {
      AppendPngChunk(out, "IDAT", compressed);
    } else {
      QByteArray fdat;
      fdat.reserve(compressed.size() + 4);
      AppendBigEndian32(fdat, sequence++);
      fdat.append(compressed);
      AppendPngChunk(out, "fdAT", fdat);
    }
  }
  AppendPngChunk(out, "IEND", QByteArray());
  return out;
}

}  // namespace exports
