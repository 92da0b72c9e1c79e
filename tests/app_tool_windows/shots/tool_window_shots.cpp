// Shows each tool window with a fixture on a real X server and writes its screenshot:
//   tool_window_shots OUTPUT_FOLDER
// color.png: the "Color" window on a layer colour; curve.png: "Animation Curve" with two
// middle points and StepReso 5; shape.png: the shape editor with a two-figure shape over
// its grid. Each screenshot is taken from the screen and checked against the window's
// own drawing, so a window that is not really shown fails. Also shape.svg, a one-figure
// shape exported from the editor, and shape-outline.png, the same shape as the renderer
// draws it on the 256 x 256 output square, for a comparison with another SVG renderer
// (rsvg-convert shape.svg -o theirs.png). Run it under xvfb-run
// (tests/app_tool_windows/run_under_x.sh); exits 77 without an X server.
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/tool_windows/colour_picker.h"
#include "app/tool_windows/curve_editor_dialog.h"
#include "app/tool_windows/file_chooser.h"
#include "app/tool_windows/shape_editor.h"
#include "core/document.h"
#include "core/prompt.h"
#include "render/primitives/glyph_history.h"
#include "render/primitives/prim_canvas.h"
#include "render/primitives/shape_primitive.h"

namespace {

// Pixels of two pictures of the same size that differ by more than 1 in a channel.
int DifferingPixels(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  int differ = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
          std::abs(qBlue(p) - qBlue(q)) > 1)
        ++differ;
    }
  return differ;
}

bool Shoot(QWidget& window, const QString& file) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "%s: the window was not shown\n", qPrintable(file));
    return false;
  }
  QTest::qWait(300);  // let the first paint reach the server
  const QRect frame = window.frameGeometry();
  const QImage screen =
      window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
  const QImage own = window.grab().toImage();
  if (screen.isNull() || !screen.save(file)) {
    std::fprintf(stderr, "%s: cannot grab or write the screenshot\n", qPrintable(file));
    return false;
  }
  // A blinking text cursor may differ; a window that is not on the screen differs whole.
  const int differ =
      screen.size() == own.size() ? DifferingPixels(screen, own) : screen.width() * screen.height();
  const int allowed = screen.width() * screen.height() / 200;
  std::printf("%s %dx%d, %d pixels differ from the window's own drawing\n", qPrintable(file), screen.width(),
              screen.height(), differ);
  window.hide();
  return differ <= allowed;
}

// Answers every dialog with one path.
class FixedChooser : public tool_windows::FileChooser {
 public:
  explicit FixedChooser(QString path) : m_path(std::move(path)) {}
  QString OpenPath(QWidget*, const tool_windows::FileDialogSpec&) override { return m_path; }
  QString SavePath(QWidget*, const tool_windows::FileDialogSpec&) override { return m_path; }

 private:
  QString m_path;
};

}  // namespace

int main(int argc, char** argv) {
  render::DrawGlyphsWithoutHistory();
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tool_window_shots OUTPUT_FOLDER\n");
    return 2;
  }
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    std::printf("skipped: needs an X server (run under xvfb-run)\n");
    return 77;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.mkpath(QStringLiteral("."))) return 1;

  core::Document doc;
  core::RecordingPrompt prompt;
  doc.prompt = &prompt;
  doc.NewDesign();
  core::Layer& layer = *doc.LayerByNumber(1);
  layer.Primitive = core::kPrimShape;
  layer.ColR = 40, layer.ColG = 110, layer.ColB = 200;
  // Two figures: a curved lens and a square.
  layer.PrimShape = QStringLiteral(
      "/150,200,160,160,220,140:300,140,350,170,370,230:340,300,280,330,200,320"
      "/240,240,240,240,240,240:336,240,336,240,336,240:336,336,336,336,336,336:240,336,240,336,240,336");
  doc.curves[1].T[1] = 30, doc.curves[1].L[1] = 70;
  doc.curves[1].T[2] = 65, doc.curves[1].L[2] = 25;
  doc.curves[1].StepReso = 5;

  bool ok = true;
  tool_windows::ColourPicker picker(doc);
  picker.PlaceAt({20, 20});
  picker.Open(tool_windows::ColourTarget::LayerColour(1));
  ok = Shoot(picker, out.filePath(QStringLiteral("color.png"))) && ok;

  tool_windows::CurveEditorDialog curve(doc, 1);
  curve.move(20, 20);
  ok = Shoot(curve, out.filePath(QStringLiteral("curve.png"))) && ok;

  tool_windows::ShapeEditor shape(doc);
  shape.resize(760, 600);
  shape.move(20, 20);
  shape.Open(1);
  ok = Shoot(shape, out.filePath(QStringLiteral("shape.png"))) && ok;

  core::Layer& lens = *doc.LayerByNumber(2);
  lens.Primitive = core::kPrimShape;
  lens.PrimShape = QStringLiteral("/130,180,150,150,180,130:300,130,330,150,350,180:350,330,300,360,160,360");
  FixedChooser chooser(out.filePath(QStringLiteral("shape.svg")));
  shape.SetFileChooser(&chooser);
  shape.Open(2);
  ok = shape.ExportSvg() && ok;
  core::LayerBitmap raster;
  raster.Allocate(256, 256);
  render::PrimCanvas canvas{&raster, nullptr, raster.pixels.data(), 256, 256};
  render::DrawShape(canvas, lens, nullptr);
  ok = raster.AsImage().save(out.filePath(QStringLiteral("shape-outline.png"))) && ok;
  return ok ? 0 : 1;
}
