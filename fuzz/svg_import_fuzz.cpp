// Shapes from SVG text.
#include "fuzz/fuzz_support.h"
#include "render/primitives/svg_import.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::InitQt(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  render::ShapePath path;
  render::ImportSvg(path, QByteArrayView(data, qsizetype(size)));
  render::BuildOutline(path);
  return 0;
}
