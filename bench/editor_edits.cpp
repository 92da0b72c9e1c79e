// Edits of the selected layer of a big design as the editor's renderer sees them:
//   editor_edits DESIGN [TRIALS] [LAYER]
// Opens DESIGN as the editor does (Preview mode, the background renderer on every core),
// selects LAYER (default: the middle one) and waits for its frame; prints the memory the
// process then holds; then makes TRIALS edits of that layer's zoom, each timed to its
// published frame, each followed by an Undo timed the same way, and prints the medians;
// then selects another layer and edits it while the render after that selection runs,
// timing how long each edit waits for that pass to stop and how long its frame takes.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/published_frames.h"
#include "core/document.h"
#include "core/notifier.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "core/selection.h"
#include "core/undo_ring.h"
#include "core/value_edit.h"
#include "render/effects/renderer.h"
#include "render/primitives/texture_list.h"
#include "storage/document_reader.h"
#include "storage/folders.h"

namespace {

using bench::Clock;
using bench::Ms;

// A line of /proc/self/status in MiB ("VmRSS", "VmHWM").
double StatusMiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2 || args.size() > 4) {
    std::fprintf(stderr, "usage: editor_edits DESIGN [TRIALS] [LAYER]\n");
    return 2;
  }
  const int trials = args.size() >= 3 ? args[2].toInt() : 15;
  QTemporaryDir work;
  const storage::Folders folders = storage::FoldersUnder(work.path());
  storage::CreateFolders(folders);
  core::StderrPrompt prompt;
  core::Document doc;
  doc.prompt = &prompt;
  doc.textures = std::make_shared<const core::TextureList>(
      render::BuildTextureList(storage::FindBuiltinTextureFolder()));
  if (storage::OpenDocument(doc, args[1], false, folders) != storage::OpenResult::Opened) {
    std::fprintf(stderr, "editor_edits: cannot open %s\n", qPrintable(args[1]));
    return 1;
  }
  const int layer = args.size() >= 4 ? args[3].toInt() : (doc.LayerCount() + 1) / 2;
  {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
    doc.viewMode = core::kViewPreview;
    doc.RecomputeDerivedSizes();
    doc.MarkAllDirty();
  }
  render::Renderer renderer(doc);
  // Every edit wakes the renderer, as the editor's notifier does.
  struct Wake : core::Notifier {
    render::Renderer* renderer = nullptr;
    void RequestRender() override { renderer->RequestRender(); }
  } wake;
  wake.renderer = &renderer;
  doc.notifier = &wake;
  bench::Published published;
  renderer.SetObserver(&published);
  renderer.SetupBuffers();
  renderer.StartThread();
  core::SelectEntry(doc, layer);
  renderer.RequestRender();
  const Clock::time_point opened = Clock::now();
  published.WaitFor(doc.EditGeneration(), core::kViewPreview);
  // The render after the selection too, where a renderer does something on a selection.
  renderer.RequestRender();
  published.WaitFor(doc.EditGeneration(), core::kViewPreview);
  const double firstMs = Ms(Clock::now() - opened);
  // The pass gives back what it no longer needs after it has published its frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double idle = StatusMiB("VmRSS");

  const QString key = QStringLiteral("Layer%1.Zoom1").arg(layer);
  std::vector<double> edits, undos;
  for (int t = 0; t < trials; ++t) {
    const Clock::time_point edit = Clock::now();
    core::EditValue(doc, key, QString::number(40 + t % 20));
    edits.push_back(Ms(published.WaitFor(doc.EditGeneration(), core::kViewPreview) - edit));
    const Clock::time_point undo = Clock::now();
    doc.Undo().Undo(doc);
    undos.push_back(Ms(published.WaitFor(doc.EditGeneration(), core::kViewPreview) - undo));
  }

  // Edits that come while the projection is built again for another selected layer:
  // how long the edit waits for the pass to stop, and how long its frame takes.
  const int other = layer > 1 ? layer - 1 : layer + 1;
  const QString otherKey = QStringLiteral("Layer%1.Zoom1").arg(other);
  const size_t before = published.Count();
  core::SelectEntry(doc, other);
  renderer.RequestRender();
  const Clock::time_point rebuildStart = Clock::now();
  published.WaitForMore(before);
  const double rebuildMs = Ms(Clock::now() - rebuildStart);
  std::mt19937 random(5);
  std::vector<double> waits, frames;
  for (int t = 0; t < trials; ++t) {
    core::SelectEntry(doc, t % 2 == 0 ? layer : other);
    renderer.RequestRender();
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(
        std::uniform_real_distribution<double>(0.1, 0.9)(random) * rebuildMs));
    const Clock::time_point edit = Clock::now();
    core::EditValue(doc, t % 2 == 0 ? key : otherKey, QString::number(40 + t % 20));
    waits.push_back(Ms(Clock::now() - edit));
    frames.push_back(Ms(published.WaitFor(doc.EditGeneration(), core::kViewPreview) - edit));
  }
  renderer.StopThread();
  doc.notifier = nullptr;
  std::printf("  %d layers, %dx%d x%d, %d preview frames; layer %d selected; first frame after %.0f ms\n",
              doc.LayerCount(), doc.prefs.OutputSizeX(), doc.prefs.OutputSizeY(), 1 << doc.prefs.OverSampling,
              doc.prefs.PreviewFrames, layer, firstMs);
  std::printf("  memory once rendered: %.0f MiB (peak %.0f MiB)\n", idle, StatusMiB("VmHWM"));
  std::printf("  edit of the selected layer to its frame: median %6.1f ms  max %6.1f ms\n",
              bench::Summarise(edits).median, bench::Summarise(edits).max);
  std::printf("  undo of that edit to its frame:          median %6.1f ms  max %6.1f ms\n",
              bench::Summarise(undos).median, bench::Summarise(undos).max);
  std::printf(
      "  an edit during the %.0f ms pass after a selection change: it waits median %.1f ms, max %.1f ms;"
      " its frame after median %.0f ms\n",
      rebuildMs, bench::Summarise(waits).median, bench::Summarise(waits).max,
      bench::Summarise(frames).median);
  return 0;
}
