#include "export/image_file_type.h"

namespace exports {

std::optional<ImageFileType> ImageFileTypeFromExtension(const QString& extension) {
  const QString e = extension.toLower();
  if (e == u"bmp32") return ImageFileType::kBmp32;
  if (e == u"bmp" || e == u"bmp24") return ImageFileType::kBmp24;
  if (e == u"png") return ImageFileType::kPng;
  if (e == u"tga") return ImageFileType::kTga;
  if (e == u"jpg") return ImageFileType::kJpeg;
  if (e == u"gif") return ImageFileType::kGif;
  return std::nullopt;
}

bool NeedsOpaqueBackground(ImageFileType type) {
  return type == ImageFileType::kBmp24 || type == ImageFileType::kJpeg || type == ImageFileType::kGif;
}

bool SupportsAnimation(ImageFileType type) {
  return type == ImageFileType::kGif || type == ImageFileType::kPng;
}

}  // namespace exports
