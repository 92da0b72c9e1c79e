#pragma once
// Decoding and encoding of standard picture files (BMP, PNG, JPEG, GIF, TIFF) to and from
// core::LayerBitmap: 0xAARRGGBB words, straight alpha, rows top to bottom.
#include <QByteArray>
#include <QString>

#include "core/layer_bitmap.h"
#include "storage/regular_file.h"

namespace storage {

struct DecodedImage {
  core::LayerBitmap bitmap;  // straight (not premultiplied) 0xAARRGGBB
  bool hasAlpha = false;     // the picture's format carries an alpha channel
};

// Decodes a file or bytes in memory; the format is recognised from the content. Sizes are
// checked against image_limits.h before anything is allocated. On failure `out` is left
// untouched, false is returned and *error (when given) says why. The platform decoder
// ignores the fourth byte of 32-bit BMPs; callers that want it as alpha use ReadBmp32.
// Only a regular file of at most kMaxPictureFileBytes is read; *fileStatus (when given)
// tells how opening and reading the file went.
bool DecodeImageFile(const QString& path, DecodedImage& out, QString* error = nullptr,
                     FileStatus* fileStatus = nullptr);
bool DecodeImageData(const QByteArray& data, DecodedImage& out, QString* error = nullptr);

// Encoders chosen by MIME type: "image/png" (8-bit alpha kept), "image/jpeg" (alpha dropped,
// colour kept), "image/bmp" (32 bits, alpha in the fourth byte). Returns false for an empty
// bitmap, an unknown type or an encoder failure. jpegQuality: 1 (smallest) to 100 (best).
constexpr int kDefaultJpegQuality = 90;
bool EncodeImage(const core::LayerBitmap& bitmap, const QString& mimeType, QByteArray& out,
                 int jpegQuality = kDefaultJpegQuality);
// Writes the encoded picture through a temporary file renamed over `path` when complete, so
// a failed write leaves a previous file untouched.
bool WriteImageFile(const core::LayerBitmap& bitmap, const QString& mimeType, const QString& path);

// Copies a QImage of any format into a straight ARGB bitmap (false when too large).
bool BitmapFromImage(const QImage& image, core::LayerBitmap& out);

}  // namespace storage
