#include "shell_preview/xp_thumbnail.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace shellpreview {

QRect XpPlacement(uint32_t w0, uint32_t h0, uint32_t W, uint32_t H) {
  uint32_t w = 0, h = 0;
  if (w0 != 0 && h0 != 0) {
    w = W;
    h = static_cast<uint32_t>(static_cast<uint64_t>(h0) * W / w0);
    if (H < h) {
      h = H;
      w = static_cast<uint32_t>(static_cast<uint64_t>(w0) * H / h0);
    }
  }
  const uint32_t x = w < W ? (W - w) / 2 : 0;
  const uint32_t y = h < H ? (H - h) / 2 : 0;
  return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
}

QImage DecodePreview(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(256);  // megabytes
  QImage image = reader.read();
  if (!image.isNull()) image.setDevicePixelRatio(1.0);
  return image;
}

QImage XpThumbnail(const std::optional<QByteArray>& png, int W, int H) {
  if (W <= 0 || H <= 0 || W > 4096 || H > 4096) return QImage();
  QImage surface(W, H, QImage::Format_ARGB32);
  surface.fill(QColor(211, 211, 211));
  if (!png) return surface;
  const QImage image = DecodePreview(*png);
  if (image.isNull()) return surface;
  const QRect r = XpPlacement(static_cast<uint32_t>(image.width()), static_cast<uint32_t>(image.height()),
                              static_cast<uint32_t>(W), static_cast<uint32_t>(H));
  if (r.width() > 0 && r.height() > 0) {
    QPainter p(&surface);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, image);
  }
  return surface;
}

}  // namespace shellpreview
