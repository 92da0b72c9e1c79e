// The shape editor: pointer gestures and commands against the layer's PrimShape text,
// one undo step per gesture, and SVG export and import through its dialogs.
#include "app/tool_windows/shape_editor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <vector>

#include "app/tool_windows/shape_preview.h"
#include "core/layer.h"
#include "render/primitives/prim_canvas.h"
#include "render/primitives/shape_path.h"
#include "render/primitives/shape_primitive.h"
#include "support/file_bytes.h"
#include "tool_windows_test_support.h"

namespace tool_windows {
namespace {

// The view at half size from the corner: unit (x, y) is pixel (x / 2, y / 2).
QPoint Px(int x, int y) {
  return {x / 2, y / 2};
}

struct ShapeEditorTest : ::testing::Test {
  ShapeEditorTest() : editor(t.doc) {
    for (int i = 0; i < t.doc.LayerCount(); ++i) {
      t.doc.LayerAt(i)->Primitive = core::kPrimShape;
      t.doc.LayerAt(i)->PrimGridEnable = 0;
    }
    editor.SetFileChooser(&chooser);
    editor.resize(800, 640);
    editor.Open(1);
    editor.Canvas()->SetView(0.5, {0, 0});
  }
  QString Text(int layer = 1) { return t.doc.LayerByNumber(layer)->PrimShape; }
  void Click(int x, int y, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(editor.Canvas(), Qt::LeftButton, mods, Px(x, y));
  }
  void Drag(int x0, int y0, int x1, int y1, Qt::KeyboardModifiers mods = {}) {
    ShapeCanvas* c = editor.Canvas();
    QTest::mousePress(c, Qt::LeftButton, mods, Px(x0, y0));
    QTest::mouseMove(c, Px((x0 + x1) / 2, (y0 + y1) / 2));
    QTest::mouseMove(c, Px(x1, y1));
    QTest::mouseRelease(c, Qt::LeftButton, mods, Px(x1, y1));
  }
  tooltest::TestDocument t;
  tooltest::ScriptedChooser chooser;
  ShapeEditor editor;
};

TEST_F(ShapeEditorTest, GesturesGiveTheirTextOneUndoStepEach) {
  using E = ShapeEditorTest;
  struct Case {
    const char* name;
    std::function<void(E&)> gestures;
    const char* text;
    int steps;
  };
  const std::vector<Case> cases = {
      {"clicks add nodes after the selected one",
       [](E& e) {
         e.Click(100, 100);
         e.Click(200, 100);
       },
       "/100,100,100,100,100,100:200,100,200,100,200,100", 2},
      {"dragging on from a new node pulls mirrored handles", [](E& e) { e.Drag(100, 100, 140, 100); },
       "/60,100,100,100,140,100", 1},
      {"dragging an anchor carries its handles",
       [](E& e) {
         e.Drag(100, 100, 140, 100);
         e.Drag(100, 100, 120, 130);
       },
       "/80,130,120,130,160,130", 2},
      {"a handle drag mirrors the other handle",
       [](E& e) {
         e.Drag(100, 100, 140, 100);
         e.Drag(60, 100, 60, 80);
       },
       "/60,80,100,100,140,120", 2},
      {"with Ctrl a handle moves alone",
       [](E& e) {
         e.Drag(100, 100, 140, 100);
         e.Drag(140, 100, 140, 140, Qt::ControlModifier);
       },
       "/60,100,100,100,140,140", 2},
      {"Split Handles does the same without Ctrl",
       [](E& e) {
         e.Drag(100, 100, 140, 100);
         e.editor.SplitHandles()->setChecked(true);
         e.Drag(60, 100, 80, 60);
       },
       "/80,60,100,100,140,100", 2},
      {"a click on a node selects it, and the next node goes after it",
       [](E& e) {
         e.Click(100, 100);
         e.Click(300, 100);
         e.Click(100, 100);
         e.Click(200, 200);
       },
       "/100,100,100,100,100,100:200,200,200,200,200,200:300,100,300,100,300,100", 3},
      {"Shift+click starts a second figure",
       [](E& e) {
         e.Click(100, 100);
         e.Click(200, 100);
         e.Click(300, 300, Qt::ShiftModifier);
         e.Click(350, 300);
       },
       "/100,100,100,100,100,100:200,100,200,100,200,100/300,300,300,300,300,300:350,300,350,300,350,300", 4},
      {"New Figure does the same for the next click only",
       [](E& e) {
         e.Click(100, 100);
         e.editor.StartNewFigure();
         e.Click(300, 300);
         e.Click(350, 300);
       },
       "/100,100,100,100,100,100/300,300,300,300,300,300:350,300,350,300,350,300", 3},
      {"Delete removes the selected node",
       [](E& e) {
         e.Click(100, 100);
         e.Click(200, 100);
         e.editor.Canvas()->setFocus();
         QTest::keyClick(e.editor.Canvas(), Qt::Key_Delete);
       },
       "/100,100,100,100,100,100", 3},
      {"with Snap on, anchors land on the grid",
       [](E& e) {
         e.editor.GridSnap()->setChecked(true);  // one step of its own
         e.Click(101, 90);
         e.Drag(96, 96, 150, 170);
       },
       "/144,176,144,176,144,176", 3},
      {"a click with a jitter of a pixel pulls no handles",
       [](E& e) {
         ShapeCanvas* c = e.editor.Canvas();
         QTest::mousePress(c, Qt::LeftButton, {}, Px(100, 100));
         QTest::mouseMove(c, Px(102, 102));
         QTest::mouseRelease(c, Qt::LeftButton, {}, Px(102, 102));
       },
       "/100,100,100,100,100,100", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case from an empty shape and an empty undo ring.
    t.doc.LayerByNumber(1)->PrimShape.clear();
    t.doc.LayerByNumber(1)->PrimGridEnable = 0;
    t.doc.Undo().Reset();
    editor.SplitHandles()->setChecked(false);
    editor.Reload();
    ASSERT_EQ(editor.Path().NodeCount, 0);

    c.gestures(*this);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(render::ShapeToText(editor.Path()), c.text);
    EXPECT_EQ(t.UndoSteps(), c.steps);
    // Undo takes back the whole last gesture, and the editor shows it after a reload.
    const QString last = Text();
    ASSERT_TRUE(t.doc.Undo().Undo(t.doc));
    editor.Reload();
    EXPECT_NE(Text(), last);
    EXPECT_EQ(render::ShapeToText(editor.Path()), Text());
  }
}

TEST_F(ShapeEditorTest, TheGridSettingsAreTheLayersFields) {
  editor.GridSize()->setValue(32);
  editor.GridVisible()->setChecked(false);
  const core::Layer& layer = *t.doc.LayerByNumber(1);
  EXPECT_EQ(layer.PrimGridSize, 32);
  EXPECT_EQ(layer.PrimGridVisible, 0);
  EXPECT_EQ(t.UndoSteps(), 2);
  t.doc.Undo().Undo(t.doc);
  t.doc.Undo().Undo(t.doc);
  editor.Reload();
  EXPECT_EQ(editor.GridSize()->value(), 16);
  EXPECT_TRUE(editor.GridVisible()->isChecked());
  EXPECT_EQ(t.UndoSteps(), 0);  // reloading the controls is no edit
}

// A closed figure of curves.
const char* const kClosedShape = "/130,180,150,150,180,130:300,130,330,150,350,180:350,330,300,360,160,360";

TEST_F(ShapeEditorTest, ExportedSvgImportsAsTheSameNodes) {
  QTemporaryDir dir;
  const QString file = dir.filePath("lens.svg");
  t.doc.LayerByNumber(1)->PrimShape = kClosedShape;
  t.doc.LayerByNumber(1)->PrimFill = 1;
  editor.SetShapeFolder(dir.path());
  editor.Reload();

  chooser.answers = {file};
  ASSERT_TRUE(editor.ExportSvg());
  EXPECT_EQ(chooser.asked.back().folder, dir.path());
  EXPECT_EQ(chooser.asked.back().defaultSuffix, "svg");
  EXPECT_TRUE(editor.Status().contains("lens.svg"));
  EXPECT_EQ(t.UndoSteps(), 0);

  editor.Open(2);
  chooser.answers = {file};
  ASSERT_TRUE(editor.ImportSvg());
  EXPECT_EQ(Text(2), kClosedShape);
  EXPECT_EQ(t.UndoSteps(), 1);
  EXPECT_TRUE(editor.Status().startsWith("3 nodes imported"));
  EXPECT_TRUE(t.prompt.messages.empty());

  // A file that is not there: a message, nothing changed.
  chooser.answers = {dir.filePath("missing.svg")};
  EXPECT_FALSE(editor.ImportSvg());
  EXPECT_EQ(t.prompt.messages.size(), 1);
  EXPECT_EQ(Text(2), kClosedShape);
  EXPECT_EQ(t.UndoSteps(), 1);

  // Path commands the shape cannot hold are named after the import.
  const QString arcs = dir.filePath("arcs.svg");
  ASSERT_TRUE(test_support::WriteAll(arcs, "<svg><path d=\"M 0,0 L 10,0 A 5,5 0 0 1 20,0\"/></svg>"));
  chooser.answers = {arcs};
  ASSERT_TRUE(editor.ImportSvg());
  ASSERT_EQ(t.prompt.messages.size(), 2);
  EXPECT_EQ(t.prompt.messages[1].toStdString(),
            "2 nodes imported from arcs.svg.\nSVG path command A not supported; skipped");
}

// The coverage of an image at threshold 50 %.
std::vector<bool> Covered(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  std::vector<bool> out;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) out.push_back(qAlpha(argb.pixel(x, y)) >= 128);
  return out;
}

TEST_F(ShapeEditorTest, AnExportedShapeRendersElsewhereToTheSameOutline) {
  const QString rsvg = QStandardPaths::findExecutable("rsvg-convert");
  if (rsvg.isEmpty())
    GTEST_SKIP() << "rsvg-convert is not installed (scripts/install-deps installs librsvg2-bin)";
  QTemporaryDir dir;
  const QString svg = dir.filePath("shape.svg"), png = dir.filePath("shape.png");
  core::Layer& layer = *t.doc.LayerByNumber(1);
  layer.PrimShape = kClosedShape;
  layer.PrimFill = 1;
  editor.Reload();
  chooser.answers = {svg};
  ASSERT_TRUE(editor.ExportSvg());
  QProcess convert;
  convert.start(rsvg, {"-o", png, svg});
  ASSERT_TRUE(convert.waitForFinished(30000));
  ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
  const QImage theirs(png);
  ASSERT_EQ(theirs.size(), QSize(256, 256));

  // The editor's preview draws the layer as the renderer does; at 256 pixels the output
  // square 128..384 is the picture 0..256 of the SVG.
  core::LayerBitmap raster;
  raster.Allocate(256, 256);
  render::PrimCanvas canvas{&raster, nullptr, raster.pixels.data(), 256, 256};
  render::DrawShape(canvas, layer, nullptr);
  const std::vector<bool> a = Covered(theirs), b = Covered(raster.AsImage());
  auto ours = [&](int x, int y) {
    return b[static_cast<size_t>(std::clamp(y, 0, 255) * 256 + std::clamp(x, 0, 255))];
  };
  int inside = 0, differ = 0, awayFromTheEdge = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const bool theirsCovered = a[static_cast<size_t>(y * 256 + x)];
      inside += ours(x, y);
      if (theirsCovered == ours(x, y)) continue;
      ++differ;
      // The one-pixel stroke of the SVG and antialiasing move the edge by a pixel at most.
      bool nearEdge = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) nearEdge = nearEdge || ours(x + dx, y + dy) == theirsCovered;
      awayFromTheEdge += !nearEdge;
    }
  ASSERT_GT(inside, 20000);
  EXPECT_EQ(awayFromTheEdge, 0);
  EXPECT_LT(differ, inside / 50) << differ << " of " << inside << " pixels differ";
}

TEST_F(ShapeEditorTest, ThePreviewDrawsTheShapeInTheLayerColour) {
  core::Layer& layer = *t.doc.LayerByNumber(1);
  layer.PrimShape = kClosedShape;
  layer.ColR = 0, layer.ColG = 200, layer.ColB = 0;
  editor.Reload();
  const QImage& image = editor.Preview()->Image();
  ASSERT_FALSE(image.isNull());
  const QRgb middle = image.pixel(ShapePreview::kSide / 2, ShapePreview::kSide / 2);
  EXPECT_EQ(qAlpha(middle), 255);
  EXPECT_EQ(qGreen(middle), 200);
  EXPECT_EQ(qRed(middle), 0);
  EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
}

}  // namespace
}  // namespace tool_windows
