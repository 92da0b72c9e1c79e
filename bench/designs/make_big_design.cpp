// Writes one design at the limits of the format (see bench::BuildBigDesign), with
// transparent preview pictures (rendering them is what the benchmarks measure):
//   make_big_design OUTPUT LAYERS SIZE OVERSAMPLING [STYLES [RENDER_FRAMES [PREVIEW_FRAMES]]]
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "bench/designs/bench_designs.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "storage/document_writer.h"
#include "storage/folders.h"

namespace {

bool ReadInt(const char* text, int lo, int hi, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < lo || v > hi) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  bench::BigDesign big;
  const bool ok = (argc >= 5 && argc <= 8) && ReadInt(argv[2], 1, 99, big.layers) &&
                  ReadInt(argv[3], 1, 4096, big.size) && ReadInt(argv[4], 0, 2, big.overSampling) &&
                  (argc < 6 || ReadInt(argv[5], 1, 32, big.styles)) &&
                  (argc < 7 || ReadInt(argv[6], 1, 100000, big.renderFrames)) &&
                  (argc < 8 || ReadInt(argv[7], 1, 100000, big.previewFrames));
  if (!ok) {
    std::fprintf(stderr,
                 "usage: make_big_design OUTPUT LAYERS SIZE OVERSAMPLING [STYLES [RENDER_FRAMES "
                 "[PREVIEW_FRAMES]]]\n");
    return 2;
  }
  core::StderrPrompt prompt;
  core::Document doc;
  doc.prompt = &prompt;
  {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
    bench::BuildBigDesign(doc, big);
    doc.RecomputeDerivedSizes();
    doc.MarkAllDirty();
  }
  const storage::Folders folders = storage::FoldersUnder(QDir::temp().filePath(QStringLiteral("pivarel-big")));
  const QString path = QString::fromLocal8Bit(argv[1]);
  if (storage::SaveDocument(doc, path, folders) != storage::SaveResult::Saved) {
    std::fprintf(stderr, "make_big_design: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
