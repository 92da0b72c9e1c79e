// Picture decoding: the general decoder and the 32-bit BMP reader that keeps alpha.
#include "fuzz/fuzz_support.h"
#include "storage/bmp_reader.h"
#include "storage/image_io.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::InitQt(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  storage::DecodedImage image;
  storage::ReadBmp32(bytes, image);
  storage::DecodeImageData(bytes, image);
  return 0;
}
