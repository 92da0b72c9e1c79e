#pragma once
// PNG encoding of 32-bit images as 8-bit RGBA (colour type 6): alpha kept as it is
// (straight). Each row gets the adaptive filter choice (the filter whose output has the
// smallest sum of absolute values); the rows are deflated in bands of a fixed size (about
// 256 KiB of filtered rows each) on several threads and the bands joined into one zlib
// stream (each band ends on a byte boundary with a full flush, and the Adler-32 checksums
// are combined), so a long strip encodes in a fraction of the time of one serial stream,
// still decodes as an ordinary PNG, and has the same bytes for every thread count.
#include <QByteArray>
#include <cstdint>

#include "export/pixel_view.h"

namespace exports {

// threads 0: the render thread count. Empty when the image is empty. Whatever the bands,
// the image data is one zlib stream in one IDAT chunk (up to 1 GiB of it): a single run,
// as the animated PNG writer takes a frame's data.
QByteArray EncodePng(const PixelView& image, int32_t threads = 0);

}  // namespace exports
