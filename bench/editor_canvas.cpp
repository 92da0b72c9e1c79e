// The editor's window with its frame view, measured as a user would feel it.
//
//   editor_canvas b4 DESIGN [TRIALS]
//     B4 with the frame view shown: DESIGN (the dial, B1) in the window at 1600 x 1000, the
//     strip and the frame view (4:1) side by side, in Render mode with a full background
//     pass running; at a random moment of it the face's brightness changes and Preview is
//     clicked. Prints the time from the edit until the frame view shows the edit's frame.
//   editor_canvas drag DESIGN [MOVES] [render]
//     A replayed drag of the pointer's angle handle in the frame view (4:1, Preview mode,
//     or Render mode with every frame rendered again at each move):
//     a press on the handle, MOVES moves round the pivot at the pace of a mouse (one every
//     8 ms), the release. Prints the frames the frame view drew with the drag's values per
//     second, and the time from the release until it showed the last one.
//
// Both render on two threads (the figures the targets are stated for).
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "app/editor_settings.h"
#include "app/frame_view.h"
#include "app/layer_handles.h"
#include "app/main_window.h"
#include "app/strip_view.h"
#include "bench/support/published_frames.h"
#include "core/document.h"
#include "core/prompt.h"
#include "core/value_edit.h"
#include "render/effects/render_settings.h"
#include "render/primitives/glyph_history.h"
#include "render/primitives/texture_list.h"
#include "storage/folders.h"

namespace {

using bench::Clock;
using bench::Figures;
using bench::Ms;
using bench::Summarise;
constexpr int32_t kThreads = 2;

// Runs the event loop until `done` holds (or a minute has passed).
template <typename Done>
bool Until(Done done) {
  const Clock::time_point give_up = Clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (Clock::now() > give_up) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

// The window over a scratch settings folder, DESIGN open, shown at 1600 x 1000.
class Editor {
 public:
  explicit Editor(const QString& design) {
    context.folders = storage::FoldersUnder(dir.path());
    storage::CreateFolders(context.folders);
    context.settingsFile = context.folders.SettingsFile();
    context.settings = app::DefaultEditorSettings({context.folders.data, dir.path()});
    context.textures =
        std::make_shared<core::TextureList>(render::BuildTextureList(storage::FindBuiltinTextureFolder()));
    context.prompt = &prompt;
    window = std::make_unique<app::MainWindow>(context, doc);
    window->setGeometry(0, 0, 1600, 1000);
    window->show();
    window->OpenFile(design);
    window->Frames()->SetZoom(app::FrameZoom::k4);
    QCoreApplication::processEvents();
  }
  // The generation the frame view shows (0: none).
  uint64_t Shown() const {
    const auto& f = window->Frames()->Canvas()->Frame();
    return f ? f->generation : 0;
  }
  int32_t ShownMode() const {
    const auto& f = window->Frames()->Canvas()->Frame();
    return f ? f->viewMode : -1;
  }
  // The generation of the whole strip (0: none).
  uint64_t StripShown() const {
    const auto f = window->Strip()->Canvas()->Frame();
    return f ? f->generation : 0;
  }
  void ClickMode(const char* name) {
    window->Strip()->findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
  }

  QTemporaryDir dir;
  app::EditorContext context;
  core::RecordingPrompt prompt;
  core::Document doc;
  std::unique_ptr<app::MainWindow> window;
};

int RunB4(const QString& design, int trials) {
  Editor e(design);
  render::Renderer& renderer = e.window->Renderer();
  auto waitShown = [&](int32_t mode) {
    // The whole strip too: a frame view's frame may come ahead of its pass.
    return Until([&] {
      return e.Shown() >= e.doc.EditGeneration() && e.ShownMode() == mode &&
             e.StripShown() >= e.doc.EditGeneration();
    });
  };
  std::vector<double> passes;
  for (int i = 0; i < 5; ++i) {
    const Clock::time_point start = Clock::now();
    e.ClickMode("ScreenRender");
    waitShown(core::kViewRender);
    passes.push_back(Ms(Clock::now() - start));
    e.ClickMode("ScreenPreview");
    waitShown(core::kViewPreview);
  }
  const double passMs = Summarise(passes).median;
  std::mt19937 random(4);
  std::uniform_real_distribution<double> moment(0.0, passMs);
  std::vector<double> latency;
  int missed = 0;
  for (int t = 0; static_cast<int>(latency.size()) < trials && missed < 10 * trials; ++t) {
    e.ClickMode("ScreenRender");
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double, std::milli>(moment(random)));
    Until([&] { return Clock::now() >= until; });
    const uint64_t stoppedBefore = renderer.Thread().StoppedPassCount();
    const Clock::time_point edit = Clock::now();
    core::EditValue(e.doc, QStringLiteral("Layer1.Brightness1"), QString::number(t % 20));
    e.ClickMode("ScreenPreview");
    waitShown(core::kViewPreview);
    const double ms = Ms(Clock::now() - edit);
    if (renderer.Thread().StoppedPassCount() == stoppedBefore) {
      ++missed;
      continue;
    }
    latency.push_back(ms);
  }
  const Figures l = Summarise(latency);
  std::printf(
      "B4 with the frame view shown: the editor at 1600 x 1000, strip and frame view (4:1); Render mode pass "
      "of %.0f ms on %d threads; %zu edits that stopped it (%d came after it)\n",
      passMs, kThreads, latency.size(), missed);
  std::printf(
      "  edit to its frame in the frame view: median %6.1f ms  p99 %6.1f ms  max %6.1f ms  (target: median < "
      "50, p99 < 100)\n",
      l.median, l.p99, l.max);
  return 0;
}

void Send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &event);
}

int RunDrag(const QString& design, int moves, bool render) {
  Editor e(design);
  app::MainWindow& w = *e.window;
  const int32_t mode = render ? core::kViewRender : core::kViewPreview;
  if (render) e.ClickMode("ScreenRender");
  // The pointer: the layer whose angle is animated.
  int pointer = 0;
  for (int i = 0; i < e.doc.LayerCount(); ++i)
    if (e.doc.layers[static_cast<size_t>(i)]->Angle.animate != 0) pointer = i + 1;
  if (pointer == 0) {
    std::fprintf(stderr, "editor_canvas: the design has no turning layer\n");
    return 1;
  }
  w.SelectEntry(pointer);
  Until([&] { return e.Shown() >= e.doc.EditGeneration() && e.ShownMode() == mode; });
  app::FrameCanvas* canvas = w.Frames()->Canvas();
  // Paints of the frame view that show a frame the drag made.
  struct Counter : QObject {
    Editor* editor = nullptr;
    uint64_t from = 0, last = 0;
    int frames = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) {
        const uint64_t g = editor->Shown();
        if (g > from && g != last) {
          last = g;
          ++frames;
        }
      }
      return false;
    }
  } counter;
  counter.editor = &e;
  counter.from = e.doc.EditGeneration();
  canvas->installEventFilter(&counter);

  const std::optional<app::LayoutPose> pose = canvas->ShownPose();
  const app::ViewPlacement view = canvas->Placement();
  const QPointF pivot = app::HandlePoint(*pose, view, app::Handle::kPivot);
  const QPointF handle = app::HandlePoint(*pose, view, app::Handle::kAngle);
  const double radius = std::hypot(handle.x() - pivot.x(), handle.y() - pivot.y());
  const double start = std::atan2(handle.x() - pivot.x(), -(handle.y() - pivot.y()));
  const Clock::time_point began = Clock::now();
  Send(canvas, QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
  QPointF at = handle;
  for (int i = 1; i <= moves; ++i) {
    const double a = start + 1.5 * 3.14159265358979 * i / moves;  // three quarters of a turn
    at = pivot + QPointF(std::sin(a), -std::cos(a)) * radius;
    Send(canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    const Clock::time_point next = began + std::chrono::milliseconds(8 * i);
    Until([&] { return Clock::now() >= next; });
  }
  Send(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  const Clock::time_point released = Clock::now();
  Until([&] { return e.Shown() >= e.doc.EditGeneration(); });
  canvas->repaint();
  const Clock::time_point shown = Clock::now();
  Until([&] { return e.StripShown() >= e.doc.EditGeneration(); });
  const Clock::time_point strip = Clock::now();
  const double seconds = Ms(shown - began) / 1000.0;
  std::printf(
      "Drag of the angle handle: %d moves in %.0f ms (one every 8 ms) on the dial at 4:1, %s mode, %d "
      "threads\n",
      moves, Ms(released - began), render ? "Render" : "Preview", kThreads);
  std::printf(
      "  frame view redraws with the drag's values: %d, %.1f per second  (target: 30 or more); the last one "
      "%.1f ms after the release, the whole strip %.1f ms after it\n",
      counter.frames, counter.frames / seconds, Ms(shown - released), Ms(strip - released));
  std::printf("  the angle now: %.1f (one undo step for the drag)\n",
              static_cast<double>(e.doc.layers[static_cast<size_t>(pointer - 1)]->Angle.v1));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  render::DrawGlyphsWithoutHistory();
  QApplication app(argc, argv);
  render::SetDefaultRenderSettings({kThreads, render::KernelChoice::kFast});
  const QStringList args = app.arguments();
  if (args.size() >= 3 && args[1] == QLatin1String("b4"))
    return RunB4(args[2], args.size() >= 4 ? args[3].toInt() : 40);
  if (args.size() >= 3 && args[1] == QLatin1String("drag"))
    return RunDrag(args[2], args.size() >= 4 ? args[3].toInt() : 100,
                   args.size() >= 5 && args[4] == QLatin1String("render"));
  std::fprintf(stderr, "usage: editor_canvas b4 DESIGN [TRIALS] | drag DESIGN [MOVES] [render]\n");
  return 2;
}
