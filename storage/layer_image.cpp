#include "storage/layer_image.h"

#include "storage/name_digits.h"

#include <QFileInfo>
#include <cstring>
#include <mutex>

#include "core/document.h"
#include "core/limits.h"
#include "core/render_lock.h"
#include "storage/bmp_reader.h"
#include "storage/image_io.h"
#include "storage/image_limits.h"

namespace storage {
namespace {

constexpr int kAlignHorizontal = 1;
constexpr int kAlignIndividual = 2;
constexpr int kTransparentFileAlpha = 0;
constexpr int kTransparentFirstPixel = 2;

// Copies `src` into `dst` with its top-left corner at (0, top), clipped to `dst`. With
// `overBlack` the source is composited over opaque black (an opaque picture); otherwise its
// pixels are taken as they are, which is source-over onto the still transparent band.
void PlaceFrame(const core::LayerBitmap& src, core::LayerBitmap& dst, int64_t top, bool overBlack) {
  const int w = std::min(src.width, dst.width);
  for (int y = 0; y < src.height; ++y) {
    const int64_t dy = top + y;
    if (dy >= dst.height) break;
    const uint32_t* s = src.Row(y);
    uint32_t* d = dst.Row(static_cast<int>(dy));
    if (!overBlack) {
      std::memcpy(d, s, static_cast<size_t>(w) * 4);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      const uint32_t p = s[x], a = p >> 24;
      // Each channel c * a / 255, rounded.
      const uint32_t r = (((p >> 16) & 0xFF) * a + 127) / 255;
      const uint32_t g = (((p >> 8) & 0xFF) * a + 127) / 255;
      const uint32_t b = ((p & 0xFF) * a + 127) / 255;
      d[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
}

bool DecodeSeries(const QString& first, int frames, DecodedImage& out, FileStatus* fileStatus) {
  DecodedImage head;
  if (!DecodeLayerPicture(first, head, nullptr, fileStatus)) return false;
  const int64_t w = head.bitmap.width, h = head.bitmap.height;
  if (!ImageSizeAllowed(w, h * frames)) return false;
  DecodedImage series;
  series.hasAlpha = head.hasAlpha;
  if (!series.bitmap.Allocate(static_cast<int32_t>(w), static_cast<int32_t>(h * frames))) return false;
  // Without alpha the stacked picture is an opaque one: black where no frame is drawn.
  const bool opaque = !head.hasAlpha;
  if (opaque) series.bitmap.Fill(0xFF000000u);
  PlaceFrame(head.bitmap, series.bitmap, 0, opaque);
  // A document can ask for up to a million frames of a tiny picture; once this many
  // names in a row are missing the series has ended, and the remaining frames stay empty
  // as missing frames do, without probing every name.
  constexpr int kMaxMissingInARow = 1000;
  QString name = first;
  int missing = 0;
  for (int i = 1; i < frames && missing < kMaxMissingInARow; ++i) {
    name = NextSequenceName(name);
    DecodedImage next;
    if (DecodeLayerPicture(name, next)) {
      PlaceFrame(next.bitmap, series.bitmap, h * i, opaque);
      missing = 0;
    } else {
      ++missing;
    }
  }
  out = std::move(series);
  return true;
}

}  // namespace

QString LocalPath(const QString& documentPath) {
  QString p = documentPath;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return p;
}

bool DecodeLayerPicture(const QString& path, DecodedImage& out, QString* error, FileStatus* fileStatus) {
  const QString local = LocalPath(path);
  if (QFileInfo(local).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) != 0)
    return DecodeImageFile(local, out, error, fileStatus);
  QByteArray bytes;
  const FileStatus status = ReadRegularFile(local, kMaxPictureFileBytes, bytes);
  if (fileStatus) *fileStatus = status;
  if (status != FileStatus::Ok) {
    if (error) *error = FileStatusText(status);
    return false;
  }
  switch (ReadBmp32(bytes, out, error)) {
    case Bmp32Status::Decoded:
      return true;
    case Bmp32Status::Damaged:
      return false;
    case Bmp32Status::NotBmp32:
      break;
  }
  return DecodeImageData(bytes, out, error);
}

QString NextSequenceName(const QString& path) {
  const NameDigits d = FindNameDigits(path, /*backslashSeparates=*/true);
  const QString digits = AddToDigits(path.mid(d.start, d.extension - d.start), 1);
  return core::CutToCapacity(path.left(d.start) + digits + path.mid(d.extension), core::kPathCapacity);
}

bool LoadLayerImage(core::Layer& layer, const QString& path, FileStatus* fileStatus) {
  if (fileStatus) *fileStatus = FileStatus::Ok;
  if (path.isEmpty() || layer.PrimFrames <= 0) return false;
  const int frames = layer.PrimFrames;
  const bool series = layer.PrimAlign == kAlignIndividual && !layer.PrimFile.startsWith(QLatin1Char('(')) &&
                      !QFileInfo(LocalPath(path)).fileName().startsWith(QLatin1Char('('));
  DecodedImage picture;
  if (series ? !DecodeSeries(path, frames, picture, fileStatus)
             : !DecodeLayerPicture(path, picture, nullptr, fileStatus))
    return false;

  const int32_t width = picture.bitmap.width, height = picture.bitmap.height;
  int32_t frameWidth = width, frameHeight = height;
  if (layer.PrimAlign == kAlignHorizontal)
    frameWidth = width / frames;
  else
    frameHeight = height / frames;

  // A layer outside any document has nobody to share it with.
  std::unique_lock<std::recursive_mutex> lock;
  if (layer.document != nullptr)
    lock = std::unique_lock<std::recursive_mutex>(core::RenderLock(*layer.document));
  layer.ImageSurface.Release();
  layer.SourceBitmap.Release();
  layer.SourceDeferred = 0;
  layer.StripBitmap.Release();
  layer.SourceWidth = frameWidth;
  layer.SourceHeight = frameHeight;
  layer.PictureFrameWidth = frameWidth;
  layer.PictureFrameHeight = frameHeight;
  layer.ImageSurface = std::move(picture.bitmap);
  layer.ImageSurfaceFile = QFileInfo(LocalPath(path)).absoluteFilePath();
  layer.ImageSurfacePrimFile = layer.PrimFile;
  int32_t stripWidth = 0, stripHeight = 0;
  if (layer.document) {
    stripWidth = layer.document->prefs.WorkStripWidth;
    stripHeight = layer.document->prefs.WorkStripHeight;
  }
  if (frameWidth > 0 && frameHeight > 0 && stripWidth > 0 && stripHeight > 0 &&
      int64_t{stripWidth} * stripHeight <= kMaxStripPixels) {
    layer.SourceBitmap.Allocate(frameWidth, frameHeight);
    layer.StripBitmap.Allocate(stripWidth, stripHeight);
  }
  layer.ImageHasAlpha = picture.hasAlpha ? 1 : 0;
  const bool switched = !picture.hasAlpha && layer.Transparent == kTransparentFileAlpha;
  if (switched) layer.Transparent = kTransparentFirstPixel;

  if (width == 0)
    layer.Enable = 0;
  else if (layer.document)
    layer.document->ComputeEnable(layer);
  else
    layer.Enable = layer.Primitive != core::kPrimNone && !layer.SourceBitmap.Empty() ? 1 : 0;
  if (switched && layer.document)
    layer.document->Post(core::Change::Layer(layer.index, core::FieldGroup::kPrimitive));
  return true;
}

}  // namespace storage
