#pragma once
// The still-image file types that export writes, how a type is named, and which of them
// have no alpha (those are rendered over the document's opaque background colour).
#include <QString>
#include <optional>

namespace exports {

enum class ImageFileType { kBmp32, kBmp24, kPng, kTga, kJpeg, kGif };

// From an extension without its dot, compared without regard to case: "bmp32", "bmp"
// and "bmp24", "png", "tga", "jpg", "gif". Anything else gives nothing.
std::optional<ImageFileType> ImageFileTypeFromExtension(const QString& extension);

// Types without an alpha channel in the file: BMP 24-bit, JPEG, GIF.
bool NeedsOpaqueBackground(ImageFileType type);

// Only GIF and PNG can hold an animation.
bool SupportsAnimation(ImageFileType type);

}  // namespace exports
