#include "shell_preview/thumbnail_scale.h"

#include <algorithm>
#include <cmath>

namespace shellpreview {

QSize ThumbnailSize(int w, int h, int size) {
  if (w <= 0 || h <= 0 || size <= 0) return QSize();
  const double f = std::min({static_cast<double>(size) / w, static_cast<double>(size) / h, 2.0});
  const int tw = std::max(1, static_cast<int>(std::lround(w * f)));
  const int th = std::max(1, static_cast<int>(std::lround(h * f)));
  return QSize(std::min(tw, size), std::min(th, size));
}

QImage ScaleForThumbnail(const QImage& image, int size) {
  const QSize target = ThumbnailSize(image.width(), image.height(), size);
  if (target.isEmpty()) return QImage();
  QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (target == argb.size()) return argb;
  return argb.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace shellpreview
