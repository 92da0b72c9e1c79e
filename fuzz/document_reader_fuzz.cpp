// The document reader: any bytes as a .pvrl file.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::InitQt(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch& scratch = fuzz::TheScratch();
  scratch.Reset();
  fuzz::Design design;
  fuzz::Open(design, scratch.Write(QStringLiteral("input.pvrl"), data, size));
  return 0;
}
