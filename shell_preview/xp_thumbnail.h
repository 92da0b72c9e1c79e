#pragma once
// The older shell's thumbnail: the preview picture scaled to the requested width (or, when
// that is too tall, to the requested height), centred on an opaque grey surface.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <optional>

namespace shellpreview {

// Where a w0 x h0 picture goes on a W x H surface (unsigned, truncating arithmetic).
QRect XpPlacement(uint32_t w0, uint32_t h0, uint32_t W, uint32_t H);

// The W x H surface for the given preview PNG (or none: the plain grey surface). A size
// outside 1 ... 4096 on either side makes no surface (a null image), so a caller's size
// never becomes an unbounded allocation.
QImage XpThumbnail(const std::optional<QByteArray>& png, int W, int H);

// Decodes image bytes with the allocation limit the previews use; null on failure.
QImage DecodePreview(const QByteArray& bytes);

}  // namespace shellpreview
