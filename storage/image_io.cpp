#include "storage/image_io.h"
#include "storage/atomic_file.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <cstring>

#include "storage/bmp_writer.h"
#include "storage/image_limits.h"

namespace storage {
namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

// A PNG file is read by the reader built into Qt, which deciding the format from the
// content also comes to, but only after asking every image plugin (loading each one with
// its libraries, several milliseconds in a short run); the signature tells it at once.
bool HasPngSignature(QIODevice* device) {
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  return device->peek(8) == QByteArray::fromRawData(kSignature, 8);
}

bool DecodeFromDevice(QIODevice* device, DecodedImage& out, QString* error) {
  const bool png = HasPngSignature(device);
  QImageReader reader(device, png ? QByteArray("png") : QByteArray());
  reader.setAutoDetectImageFormat(!png);
  reader.setDecideFormatFromContent(!png);
  reader.setAutoTransform(false);
  reader.setAllocationLimit(kDecoderAllocationLimitMiB);
  // The header size is known before decoding for every format we read; refuse absurd ones
  // here so the decoder never tries to allocate them.
  const QSize claimed = reader.size();
  if (claimed.isValid() && !ImageSizeAllowed(claimed.width(), claimed.height())) {
    SetError(error, QStringLiteral("Picture too large"));
    return false;
  }
  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    SetError(error, reader.errorString());
    return false;
  }
  // Names ending in "@2x" make the reader report a device pixel ratio of 2; layer pictures
  // are always taken pixel for pixel.
  image.setDevicePixelRatio(1.0);
  DecodedImage decoded;
  decoded.hasAlpha = image.hasAlphaChannel();
  if (!BitmapFromImage(image, decoded.bitmap)) {
    SetError(error, QStringLiteral("Picture too large"));
    return false;
  }
  out = std::move(decoded);
  return true;
}

QImage ImageForEncoding(const core::LayerBitmap& bitmap, bool dropAlpha) {
  // A deep copy: the encoder must not see the caller's buffer change under it, and the
  // RGB32 conversion for JPEG keeps the stored colour of transparent pixels.
  QImage image = bitmap.AsImage().copy();
  if (dropAlpha) image = image.convertToFormat(QImage::Format_RGB32);
  return image;
}

bool EncodeWithWriter(const core::LayerBitmap& bitmap, const QByteArray& format, QIODevice* device,
                      int jpegQuality) {
  const bool jpeg = format == "jpeg";
  QImageWriter writer(device, format);
  if (jpeg) writer.setQuality(jpegQuality);
  return writer.write(ImageForEncoding(bitmap, jpeg));
}

}  // namespace

bool BitmapFromImage(const QImage& image, core::LayerBitmap& out) {
  if (image.isNull() || !ImageSizeAllowed(image.width(), image.height())) return false;
  const QImage argb =
      image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) return false;
  core::LayerBitmap bitmap;
  if (!bitmap.Allocate(argb.width(), argb.height())) return false;
  const size_t rowBytes = static_cast<size_t>(argb.width()) * 4;
  for (int y = 0; y < argb.height(); ++y) std::memcpy(bitmap.Row(y), argb.constScanLine(y), rowBytes);
  out = std::move(bitmap);
  return true;
}

bool DecodeImageFile(const QString& path, DecodedImage& out, QString* error, FileStatus* fileStatus) {
  QByteArray bytes;
  const FileStatus status = ReadRegularFile(path, kMaxPictureFileBytes, bytes);
  if (fileStatus) *fileStatus = status;
  if (status != FileStatus::Ok) {
    SetError(error, FileStatusText(status));
    return false;
  }
  return DecodeImageData(bytes, out, error);
}

bool DecodeImageData(const QByteArray& data, DecodedImage& out, QString* error) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  return DecodeFromDevice(&buffer, out, error);
}

bool EncodeImage(const core::LayerBitmap& bitmap, const QString& mimeType, QByteArray& out, int jpegQuality) {
  if (bitmap.Empty()) return false;
  if (mimeType == QLatin1String("image/bmp")) {
    out.clear();
    WriteBmp32(bitmap, out);
    return true;
  }
  QByteArray format;
  if (mimeType == QLatin1String("image/png")) {
    format = "png";
  } else if (mimeType == QLatin1String("image/jpeg")) {
    format = "jpeg";
  } else {
    return false;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!EncodeWithWriter(bitmap, format, &buffer, jpegQuality)) return false;
  out = std::move(bytes);
  return true;
}

bool WriteImageFile(const core::LayerBitmap& bitmap, const QString& mimeType, const QString& path) {
  QByteArray bytes;
  if (!EncodeImage(bitmap, mimeType, bytes)) return false;
  return WriteFileAtomically(path, bytes);
}

}  // namespace storage
