// The thumbnail extractor: the preview picture of a document, a PNG or a skin file, decoded
// and scaled as the thumbnailer and the shell libraries do.
#include "fuzz/fuzz_support.h"
#include "shell_preview/preview_extract.h"
#include "shell_preview/thumbnail_scale.h"
#include "shell_preview/xp_thumbnail.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::InitQt(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
  if (const auto bytes = shellpreview::ExtractImageBytes(file)) {
    const QImage image = shellpreview::DecodePreview(*bytes);
    if (!image.isNull()) shellpreview::ScaleForThumbnail(image, 128);
  }
  shellpreview::XpThumbnail(shellpreview::ExtractPreviewPng(file), 96, 96);
  return 0;
}
