// Writes the benchmark designs into the folder given on the command line:
//   dial.pvrl   - 128 x 128 output, oversampling 2, 128 frames, six layers: an embossed
//                 face with an inside shadow and an edge highlight, a ring, tick marks, a
//                 metal cap, a rotating pointer with a soft drop shadow and a text label;
//   slider.pvrl - 200 x 40 output, 101 frames: a track, marks and a moving thumb with a
//                 drop shadow.
// The dial in preview mode (5 frames) is also the design of the edit benchmark.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <mutex>

#include "bench/designs/bench_designs.h"
#include "core/document.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "export/preview_renderer.h"
#include "storage/document_writer.h"
#include "storage/folders.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_bench_designs OUTPUT_FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "make_bench_designs: cannot create %s\n", argv[1]);
    return 1;
  }
  struct Design {
    const char* file;
    std::function<void(core::Document&)> build;
  };
  const Design designs[] = {{"dial.pvrl", bench::BuildDial}, {"slider.pvrl", bench::BuildSlider}};
  storage::Folders folders =
      storage::FoldersUnder(QDir::temp().filePath(QStringLiteral("pivarel-bench-designs")));
  core::StderrPrompt prompt;
  int code = 0;
  for (const Design& d : designs) {
    core::Document doc;
    doc.prompt = &prompt;
    doc.mainWindowReady = true;
    {
      std::lock_guard<std::recursive_mutex> lock(core::RenderLock());
      d.build(doc);
      doc.RecomputeDerivedSizes();
      doc.MarkAllDirty();
    }
    const QString path = QDir(folder).filePath(QString::fromLatin1(d.file));
    exports::RenderedPreviewSource previews;
    if (storage::SaveDocument(doc, path, folders, &previews) != storage::SaveResult::Saved) {
      std::fprintf(stderr, "make_bench_designs: cannot write %s\n", path.toUtf8().constData());
      code = 1;
      continue;
    }
    std::printf("%s\n", path.toUtf8().constData());
  }
  return code;
}
