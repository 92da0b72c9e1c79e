// Frame texts: the sequence parser, the formatter and the expression evaluator, as the
// Text primitive uses them for a strip of frames.
#include <QString>

#include "fuzz/fuzz_support.h"
#include "render/primitives/frame_text.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::InitQt(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the strip; the rest is the text.
  const int frameCount = 1 + data[0] % 64;
  const int frame = data[1] % frameCount;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
  render::FrameTextItemCount(text);
  render::FrameText(text, frame, frameCount);
  render::FrameText(text, frameCount - 1, frameCount);
  render::EvaluateFrameExpression(text, double(frame));
  QString out;
  render::FormatFrameValue(text, double(frame) - 3.5, out);
  return 0;
}
