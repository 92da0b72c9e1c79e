// Edits while the render thread works, measured as the editor would see them.
//
//   edit_under_load b4 [TRIALS] [recovery]
//     B4: the dial (B1) in Render mode with a full background pass running; at a random
//     moment of that pass an edit arrives (the face's brightness changes and the view
//     switches to Preview, 5 frames, in the same edit). Prints the time from the edit to
//     its published frame, and how long the edit waited for the document lock.
//     With "recovery" the editor's recovery copy is written beside it, far more often than
//     the editor writes it: at the start of every pass the editing thread copies the design
//     (as the editor's keeper does) and a worker writes the copy, previews included,
//     unless the previous one is still being written. Also prints how long the copy held
//     the editing thread.
//   edit_under_load export DESIGN OUTPUT
//     Opens DESIGN as the command-line renderer does, keeps a live renderer on it in
//     Preview mode, and exports a copy of it to OUTPUT on a worker thread while an edit
//     arrives every few milliseconds. Prints the export's time and how long the edits
//     waited for the document lock. OUTPUT is then compared with pivarel-render's.
//
// Both render on two threads (the figures the targets are stated for).
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "app/recovery_files.h"
#include "app/recovery_keeper.h"
#include "bench/designs/bench_designs.h"
#include "bench/support/published_frames.h"
#include "core/document.h"
#include "core/edit_guard.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "export/export_image.h"
#include "render/effects/render_settings.h"
#include "render/effects/renderer.h"
#include "render/primitives/glyph_history.h"
#include "render/primitives/texture_list.h"
#include "storage/document_reader.h"
#include "storage/folders.h"

namespace {

using bench::Clock;
using bench::Figures;
using bench::Ms;
using bench::Published;
using bench::Summarise;
using Lock = std::lock_guard<std::recursive_mutex>;
constexpr int32_t kThreads = 2;

// An edit as the editor makes one. Returns the time it waited for the lock.
template <typename Change>
double Edit(core::Document& doc, render::Renderer& renderer, Change change) {
  doc.RaiseEditGeneration();
  const Clock::time_point asked = Clock::now();
  double waited;
  {
    Lock lock(core::RenderLock(doc));
    waited = Ms(Clock::now() - asked);
    change();
  }
  renderer.RequestRender();
  return waited;
}

// The editor's recovery copies, written as its keeper writes them: the design copied on
// the editing thread, the copy written by a worker, one at a time.
class RecoveryWriter {
 public:
  RecoveryWriter() : m_folders(storage::FoldersUnder(m_dir.path())) {
    storage::CreateFolders(m_folders);
    m_files = app::RecoveryFiles::Of(app::RecoveryFolder(m_folders.settings), app::RecoveryOwner::Current());
  }
  ~RecoveryWriter() {
    if (m_worker.joinable()) m_worker.join();
  }
  // Called on the editing thread; a write still running is left alone (the keeper
  // never runs two).
  void Offer(core::Document& doc, render::Renderer& renderer) {
    if (m_busy.load()) return;
    if (m_worker.joinable()) m_worker.join();
    const Clock::time_point start = Clock::now();
    std::shared_ptr<core::Document> copy = core::CloneForWorker(doc);
    m_cloneMs.push_back(Ms(Clock::now() - start));
    renderer.RequestRender();  // the editor's notifier wakes the stopped pass
    copy->prompt = &m_prompt;
    m_busy = true;
    m_worker = std::thread([this, copy] {
      const Clock::time_point begin = Clock::now();
      if (app::WriteRecoveryCopy(*copy, m_folders, m_files)) {
        m_writeMs.push_back(Ms(Clock::now() - begin));
      }
      m_busy = false;
    });
  }
  void Print() {
    if (m_worker.joinable()) m_worker.join();
    const Figures c = Summarise(m_cloneMs), w = Summarise(m_writeMs);
    std::printf("  recovery copies written: %zu (each %.1f ms median on the worker)\n", m_writeMs.size(),
                w.median);
    std::printf("  copy of the design on the editing thread: median %6.2f ms  max %6.2f ms\n", c.median,
                c.max);
  }

 private:
  class Quiet : public core::Prompt {
   public:
    void Message(const QString&) override {}
    bool Question(const QString&) override { return false; }
  } m_prompt;
  QTemporaryDir m_dir;
  storage::Folders m_folders;
  app::RecoveryFiles m_files;
  std::thread m_worker;
  std::atomic<bool> m_busy{false};
  std::vector<double> m_cloneMs;
  std::vector<double> m_writeMs;  // written by the worker, read once it has been joined
};

int RunB4(int trials, bool recovery) {
  core::RecordingPrompt prompt;
  core::Document doc;
  doc.prompt = &prompt;
  bench::BuildDial(doc);
  doc.viewMode = core::kViewPreview;
  doc.RecomputeDerivedSizes();
  render::Renderer renderer(doc);
  Published published;
  renderer.SetObserver(&published);
  renderer.SetupBuffers();
  renderer.StartThread();
  core::Layer& face = *doc.layers[bench::kDialFace];

  // The length of a full pass in Render mode (the buffer set-up of the mode switch runs
  // on this thread, before the pass): the median of a few.
  std::vector<double> passes;
  for (int i = 0; i < 5; ++i) {
    renderer.SetViewMode(core::kViewRender);
    const Clock::time_point start = Clock::now();
    passes.push_back(Ms(published.WaitFor(doc.EditGeneration(), core::kViewRender) - start));
    renderer.SetViewMode(core::kViewPreview);
    published.WaitFor(doc.EditGeneration(), core::kViewPreview);
  }
  const double passMs = Summarise(passes).median;

  std::unique_ptr<RecoveryWriter> writer = recovery ? std::make_unique<RecoveryWriter>() : nullptr;
  // Only edits that stop a running pass count; one that comes after the pass has
  // finished is made again at another moment.
  std::mt19937 random(4);
  std::uniform_real_distribution<double> moment(0.0, passMs);
  std::vector<double> latency, waited;
  int missed = 0;
  for (int t = 0; static_cast<int>(latency.size()) < trials && missed < 10 * trials; ++t) {
    renderer.SetViewMode(core::kViewRender);
    if (writer) writer->Offer(doc, renderer);
    std::this_thread::sleep_until(Clock::now() + std::chrono::duration<double, std::milli>(moment(random)));
    const uint64_t stoppedBefore = renderer.Thread().StoppedPassCount();
    const Clock::time_point edit = Clock::now();
    const double wait = Edit(doc, renderer, [&] {
      face.Brightness.v1 = t % 20;
      face.Dirty = 1;
      doc.viewMode = core::kViewPreview;  // the pass sets its buffers up for it
    });
    const double ms = Ms(published.WaitFor(doc.EditGeneration(), core::kViewPreview) - edit);
    if (renderer.Thread().StoppedPassCount() == stoppedBefore) {
      ++missed;
      continue;
    }
    waited.push_back(wait);
    latency.push_back(ms);
  }
  renderer.StopThread();

  const Figures l = Summarise(latency), w = Summarise(waited);
  std::printf(
      "B4 edit under load%s: dial, Render mode pass of %.0f ms on %d threads; %zu edits that stopped it (%d "
      "more came after it had finished and were made again)\n",
      recovery ? " with recovery copies" : "", passMs, kThreads, latency.size(), missed);
  std::printf(
      "  edit to its published frame: median %6.1f ms  p99 %6.1f ms  max %6.1f ms  (target: median < 50, "
      "p99 < 100)\n",
      l.median, l.p99, l.max);
  std::printf("  edit waiting for the lock:   median %6.1f ms  p99 %6.1f ms  max %6.1f ms\n", w.median, w.p99,
              w.max);
  if (writer) writer->Print();
  return 0;
}

int RunExport(const QString& design, const QString& output) {
  QTemporaryDir work;
  if (!work.isValid()) return 1;
  const storage::Folders folders = storage::FoldersUnder(work.path());
  storage::CreateFolders(folders);
  core::StderrPrompt prompt;
  core::Document doc;
  doc.prompt = &prompt;
  doc.textures = std::make_shared<const core::TextureList>(
      render::BuildTextureList(storage::FindBuiltinTextureFolder()));
  if (storage::OpenDocument(doc, design, false, folders) != storage::OpenResult::Opened) {
    std::fprintf(stderr, "edit_under_load: cannot open %s\n", qPrintable(design));
    return 1;
  }
  {
    Lock lock(core::RenderLock(doc));
    doc.viewMode = core::kViewPreview;
    doc.RecomputeDerivedSizes();
    doc.MarkAllDirty();
  }
  render::Renderer renderer(doc);
  renderer.SetupBuffers();
  renderer.StartThread();
  renderer.RequestRender();

  // The editor copies the design on its thread and exports the copy on a worker.
  std::unique_ptr<core::Document> copy;
  {
    Lock lock(core::RenderLock(doc));
    copy = core::CloneDocument(doc);
  }
  copy->prompt = &prompt;
  std::atomic<bool> finished{false};
  exports::ExportStatus status = exports::ExportStatus::kNotRendered;
  const Clock::time_point start = Clock::now();
  std::thread exporter([&] {
    status = exports::ExportCopy(*copy, output, {}, exports::ExportSettings::FromPrefs(copy->prefs));
    finished = true;
  });
  std::vector<double> waited;
  core::Layer& edited = *doc.layers[0];
  for (int k = 0; !finished.load(); ++k) {
    waited.push_back(Edit(doc, renderer, [&] {
      edited.Brightness.v1 = k % 20;
      edited.Dirty = 1;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  exporter.join();
  const double exportMs = Ms(Clock::now() - start);
  renderer.StopThread();
  if (status != exports::ExportStatus::kWritten) {
    std::fprintf(stderr, "edit_under_load: the export failed\n");
    return 1;
  }
  const Figures w = Summarise(waited);
  std::printf(
      "Export from a copy: %.0f ms on %d threads while %zu edits arrived (a live preview rendering them)\n",
      exportMs, kThreads, waited.size());
  std::printf("  edit waiting for the lock:   median %6.1f ms  p99 %6.1f ms  max %6.1f ms\n", w.median, w.p99,
              w.max);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  render::DrawGlyphsWithoutHistory();
  QGuiApplication app(argc, argv);
  render::SetDefaultRenderSettings({kThreads, render::KernelChoice::kFast});
  const QStringList args = app.arguments();
  if (args.size() >= 2 && args[1] == QLatin1String("b4")) {
    const bool recovery = args.size() >= 4 && args[3] == QLatin1String("recovery");
    return RunB4(args.size() >= 3 ? args[2].toInt() : 40, recovery);
  }
  if (args.size() == 4 && args[1] == QLatin1String("export")) return RunExport(args[2], args[3]);
  std::fprintf(stderr, "usage: edit_under_load b4 [TRIALS] [recovery] | export DESIGN OUTPUT\n");
  return 2;
}
