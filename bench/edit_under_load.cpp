// Edits while the render thread works, measured as the editor would see them.
//
//   edit_under_load b4 [TRIALS]
//     B4: the dial (B1) in Render mode with a full background pass running; at a random
//     moment of that pass an edit arrives (the face's brightness changes and the view
//     switches to Preview, 5 frames, in the same edit). Prints the time from the edit to
//     its published frame, and how long the edit waited for the document lock.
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
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "bench/designs/bench_designs.h"
#include "core/document.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "export/export_image.h"
#include "render/effects/render_settings.h"
#include "render/effects/renderer.h"
#include "render/primitives/texture_list.h"
#include "storage/document_reader.h"
#include "storage/folders.h"

namespace {

using Clock = std::chrono::steady_clock;
using Lock = std::lock_guard<std::recursive_mutex>;
constexpr int32_t kThreads = 2;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Median, 99th percentile and maximum of a sample, in milliseconds.
struct Figures {
  double median = 0, p99 = 0, max = 0;
};
Figures Summarise(std::vector<double> v) {
  Figures f;
  if (v.empty()) return f;
  std::sort(v.begin(), v.end());
  f.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  const size_t i99 =
      static_cast<size_t>(std::max<double>(0.0, std::ceil(0.99 * static_cast<double>(v.size())) - 1));
  f.p99 = v[std::min(i99, v.size() - 1)];
  f.max = v.back();
  return f;
}

// Remembers when each frame was published (on the render thread).
class Published : public render::RenderObserver {
 public:
  void FramePublished(const std::shared_ptr<const render::PublishedFrame>& frame) override {
    std::lock_guard<std::mutex> lock(m_);
    frames_.push_back({frame->generation, frame->viewMode, Clock::now()});
    cv_.notify_all();
  }
  // When the first frame of generation >= g in view mode `mode` was published.
  Clock::time_point WaitFor(uint64_t g, int32_t mode) {
    std::unique_lock<std::mutex> lock(m_);
    Clock::time_point at;
    cv_.wait(lock, [&] {
      for (const Entry& e : frames_)
        if (e.generation >= g && e.viewMode == mode) {
          at = e.at;
          return true;
        }
      return false;
    });
    return at;
  }
  bool Any(uint64_t g, int32_t mode) {
    std::lock_guard<std::mutex> lock(m_);
    return std::any_of(frames_.begin(), frames_.end(),
                       [&](const Entry& e) { return e.generation >= g && e.viewMode == mode; });
  }

 private:
  struct Entry {
    uint64_t generation;
    int32_t viewMode;
    Clock::time_point at;
  };
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Entry> frames_;
};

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

int RunB4(int trials) {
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

  // Only edits that stop a running pass count; one that comes after the pass has
  // finished is made again at another moment.
  std::mt19937 random(4);
  std::uniform_real_distribution<double> moment(0.0, passMs);
  std::vector<double> latency, waited;
  int missed = 0;
  for (int t = 0; static_cast<int>(latency.size()) < trials && missed < 10 * trials; ++t) {
    renderer.SetViewMode(core::kViewRender);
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
      "B4 edit under load: dial, Render mode pass of %.0f ms on %d threads; %zu edits that stopped it (%d "
      "more came after it had finished and were made again)\n",
      passMs, kThreads, latency.size(), missed);
  std::printf(
      "  edit to its published frame: median %6.1f ms  p99 %6.1f ms  max %6.1f ms  (target: median < 50, "
      "p99 < 100)\n",
      l.median, l.p99, l.max);
  std::printf("  edit waiting for the lock:   median %6.1f ms  p99 %6.1f ms  max %6.1f ms\n", w.median, w.p99,
              w.max);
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
  QGuiApplication app(argc, argv);
  render::SetDefaultRenderSettings({kThreads, render::KernelChoice::kFast});
  const QStringList args = app.arguments();
  if (args.size() >= 2 && args[1] == QLatin1String("b4"))
    return RunB4(args.size() >= 3 ? args[2].toInt() : 40);
  if (args.size() == 4 && args[1] == QLatin1String("export")) return RunExport(args[2], args[3]);
  std::fprintf(stderr, "usage: edit_under_load b4 [TRIALS] | export DESIGN OUTPUT\n");
  return 2;
}
