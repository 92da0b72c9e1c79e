#pragma once
#include <QImage>
#include <QSize>

namespace shellpreview {

// The size a w x h picture gets in a size x size thumbnail: fitted, aspect kept, never
// enlarged beyond twice its own size, at least 1 x 1.
QSize ThumbnailSize(int w, int h, int size);

// The picture scaled to ThumbnailSize, with its transparency kept.
QImage ScaleForThumbnail(const QImage& image, int size);

}  // namespace shellpreview
