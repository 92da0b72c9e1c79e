// The shape text of a Shape layer (PrimShape). Reading what was written gives the same path.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "render/primitives/shape_path.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::InitQt(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  render::ShapePath path;
  render::ShapeFromText(path, text);
  path.Closed = size > 0 && (data[0] & 1) != 0;
  render::BuildOutline(path);
  const QString written = render::ShapeToText(path);
  render::ShapePath again;
  render::ShapeFromText(again, written);
  if (render::ShapeToText(again) != written) {
    std::fprintf(stderr, "shape_text_fuzz: the written shape text reads back differently\n");
    std::abort();
  }
  return 0;
}
