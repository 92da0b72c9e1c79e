// The frame view under the offscreen platform: the layout handles dragged as the user
// drags them (each drag one undo step), the arrow keys' nudges, the scrubber and how
// playback and test mode follow the current frame.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QMouseEvent>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "app/frame_view.h"
#include "app/layer_handles.h"
#include "app/main_window.h"
#include "app/strip_view.h"
#include "app/strip_view_math.h"
#include "app_test_support.h"
#include "core/document.h"
#include "core/field_table.h"
#include "core/param_access.h"
#include "core/undo_ring.h"
#include "core/value_edit.h"
#include "support/undo_steps.h"

namespace app {
namespace {

using apptest::EditorTest;
using apptest::WaitUntil;

void Send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers mods) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, mods);
  QCoreApplication::sendEvent(w, &e);
}

float LayerValue(core::Document& doc, int layer, const char* key) {
  const core::LayerField* f = core::FindLayerField(QString::fromLatin1(key));
  if (f == nullptr) return NAN;
  if (f->floatOf != nullptr) return *f->floatOf(*doc.LayerByNumber(layer));
  return static_cast<float>(*f->intOf(*doc.LayerByNumber(layer)));
}

class FrameViewTest : public EditorTest {
 protected:
  // A 40 x 20 design shown at 4:1 in the frame view alone, layer 2 selected.
  FrameCanvas* Start() {
    MainWindow& w = MakeShown();
    window->resize(1400, 745);
    w.Strip()->SetViewChoice(ViewChoice::kFrame);
    w.Frames()->SetZoom(FrameZoom::k4);
    EXPECT_TRUE(core::EditValue(*doc, u"Prefs.OutputSizeX", u"40"));
    EXPECT_TRUE(core::EditValue(*doc, u"Prefs.OutputSizeY", u"20"));
    w.SelectEntry(2);
    EXPECT_TRUE(WaitUntil(
        [&] {
          const auto f = w.Strip()->Canvas()->Frame();
          return f && f->frameWidth == 40 && f->frameHeight == 20;
        },
        60000));
    QCoreApplication::processEvents();
    return w.Frames()->Canvas();
  }
  // The frame's centre in the canvas.
  QPointF Centre(FrameCanvas* c) const {
    const ViewPlacement v = c->Placement();
    return v.origin + QPointF(20, 10) * v.scale;
  }
  void Set(const char* key, float value) {
    const core::LayerField* f = core::FindLayerField(QString::fromLatin1(key));
    ASSERT_NE(f, nullptr) << key;
    const core::ConvertedValue v =
        f->floatOf ? core::FloatValue(value) : core::IntValue(static_cast<int>(value));
    core::EditValue(*doc, *core::BindField(*doc, 2, *f), v);
  }
  int Steps(int since) { return test_support::UndoStepsSince(doc->Undo(), since); }
};

// Drags of every handle, From and To, on a layer at rest (pivot and centre in the frame's
// middle, 4 view pixels per output pixel): the values the drag leaves, one undo step that
// takes them all back.
TEST_F(FrameViewTest, HandleDragsWriteTheirValuesAsOneUndoStep) {
  FrameCanvas* canvas = Start();
  struct Value {
    const char* key;
    float value;
  };
  struct Case {
    const char* name;
    std::vector<Value> before;  // besides the rest pose
    QPointF press;              // from the frame's centre, view pixels
    std::vector<QPointF> moves;
    Qt::KeyboardModifiers mods;
    std::vector<Value> after;
    QString label;
  } cases[] = {
      {"the layer moves with the pointer, first and last offsets together",
       {},
       {30, 10},
       {{50, 2}},
       {},
       {{"LayerOffsetX1", 12.5f}, {"LayerOffsetY1", 10}, {"LayerOffsetX2", 12.5f}, {"LayerOffsetY2", 10}},
       "Offset 12.5, 10.0"},
      {"Ctrl: the last offsets, animated",
       {},
       {30, 10},
       {{50, 2}},
       Qt::ControlModifier,
       {{"LayerOffsetX1", 0},
        {"LayerOffsetX2", 12.5f},
        {"LayerOffsetY2", 10},
        {"AnimateLayerOffsetX", 1},
        {"AnimateLayerOffsetY", 1}},
       "To Offset 12.5, 10.0"},
      // Turned a quarter clockwise, the layer's own "up" points right.
      {"a turned layer still follows the pointer",
       {{"Angle1", 90}},
       {30, 10},
       {{50, 10}},
       {},
       {{"LayerOffsetX1", 0}, {"LayerOffsetY1", 25}},
       "Offset 0.0, 25.0"},
      {"the angle follows the pointer round the pivot",
       {},
       {0, -48},
       {{34, -34}, {48, 0}},
       {},
       {{"Angle1", 90}, {"Angle2", 0}},
       "Angle 90.0"},
      {"past a full turn",
       {},
       {0, -48},
       {{48, 0}, {0, 48}, {-48, 0}, {0, -48}, {34, -34}},
       {},
       {{"Angle1", 405}},
       "Angle 405.0"},
      {"Ctrl: the last angle, animated",
       {},
       {0, -48},
       {{-48, 0}},
       Qt::ControlModifier,
       {{"Angle1", 0}, {"Angle2", -90}, {"AnimateAngle", 1}},
       "To Angle -90.0"},
      {"the pivot",
       {},
       {0, 0},
       {{16, 8}},
       {},
       {{"RotCenterX1", 10}, {"RotCenterY1", -10}},
       "Centre 10.0, -10.0"},
      {"an edge zooms both axes",
       {},
       {80, 0},
       {{120, 0}},
       {},
       {{"Zoom1", 150}, {"ZoomY1", 100}},
       "Zoom 150.0"},
      {"a corner zooms along its diagonal", {}, {80, 40}, {{40, 20}}, {}, {{"Zoom1", 50}}, "Zoom 50.0"},
      {"XY Separate: the top edge zooms Y alone",
       {{"ZoomXYSepa", 1}},
       {0, -40},
       {{0, -60}},
       {},
       {{"Zoom1", 100}, {"ZoomY1", 150}},
       "Zoom 100.0 x 150.0"},
      {"XY Separate, Ctrl: a corner, each axis its own, last values",
       {{"ZoomXYSepa", 1}},
       {80, -40},
       {{40, -80}},
       Qt::ControlModifier,
       {{"Zoom1", 100}, {"Zoom2", 50}, {"ZoomY2", 200}, {"AnimateZoom", 1}, {"AnimateZoomY", 1}},
       "To Zoom 50.0 x 200.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int start = doc->Undo().current();
    for (const Value& v : c.before) Set(v.key, v.value);
    const int setUp = doc->Undo().current();
    const QPointF centre = Centre(canvas);
    Send(canvas, QEvent::MouseButtonPress, centre + c.press, Qt::LeftButton, Qt::LeftButton, c.mods);
    for (const QPointF& m : c.moves)
      Send(canvas, QEvent::MouseMove, centre + m, Qt::NoButton, Qt::LeftButton, c.mods);
    EXPECT_EQ(canvas->DragLabel(), c.label);
    Send(canvas, QEvent::MouseButtonRelease, centre + c.moves.back(), Qt::LeftButton, Qt::NoButton, c.mods);
    for (const Value& v : c.after) EXPECT_NEAR(LayerValue(*doc, 2, v.key), v.value, 0.01f) << v.key;
    EXPECT_EQ(Steps(setUp), 1);
    // One Undo takes the drag back; the set-up goes the same way.
    while (Steps(start) > 0) doc->Undo().Undo(*doc);
    EXPECT_EQ(LayerValue(*doc, 2, "Angle1"), 0);
    EXPECT_EQ(LayerValue(*doc, 2, "LayerOffsetX1"), 0);
    EXPECT_EQ(LayerValue(*doc, 2, "Zoom1"), 100);
  }
  // Away from the layer's box nothing is dragged.
  Set("Zoom1", 25);
  const int at = doc->Undo().current();
  const QPointF far = Centre(canvas) + QPointF(70, 35);
  Send(canvas, QEvent::MouseButtonPress, far, Qt::LeftButton, Qt::LeftButton, {});
  Send(canvas, QEvent::MouseMove, far + QPointF(10, 10), Qt::NoButton, Qt::LeftButton, {});
  Send(canvas, QEvent::MouseButtonRelease, far + QPointF(10, 10), Qt::LeftButton, Qt::NoButton, {});
  EXPECT_EQ(Steps(at), 0);
}

// A drag edits at the pace frames come back: a movement made before the frame of the last
// edit is shown waits (its value already in the label) and is edited when the frame comes.
TEST_F(FrameViewTest, ADragEditsAtThePaceOfTheFrames) {
  FrameCanvas* canvas = Start();
  ASSERT_TRUE(
      WaitUntil([&] { return window->Strip()->Canvas()->Frame()->generation == doc->EditGeneration(); }));
  const QPointF c = Centre(canvas);
  Send(canvas, QEvent::MouseButtonPress, c + QPointF(0, -48), Qt::LeftButton, Qt::LeftButton, {});
  Send(canvas, QEvent::MouseMove, c + QPointF(48, 0), Qt::NoButton, Qt::LeftButton, {});
  EXPECT_EQ(LayerValue(*doc, 2, "Angle1"), 90);
  Send(canvas, QEvent::MouseMove, c + QPointF(0, 48), Qt::NoButton, Qt::LeftButton, {});
  EXPECT_EQ(LayerValue(*doc, 2, "Angle1"), 90);  // waits for the frame of 90
  EXPECT_EQ(canvas->DragLabel(), QStringLiteral("Angle 180.0"));
  ASSERT_TRUE(WaitUntil([&] { return LayerValue(*doc, 2, "Angle1") == 180; }));
  Send(canvas, QEvent::MouseButtonRelease, c + QPointF(0, 48), Qt::LeftButton, Qt::NoButton, {});
  EXPECT_EQ(LayerValue(*doc, 2, "Angle1"), 180);
}

// In Render mode with many frames an edit reaches the frame view ahead of its pass (when
// the pass is slow enough to be seen); once the pass is done both views show the same
// frame.
TEST_F(FrameViewTest, InALongStripTheFrameViewGetsItsFrameAheadOfThePass) {
  FrameCanvas* canvas = Start();
  MainWindow& w = *window;
  ASSERT_TRUE(core::EditValue(*doc, u"Prefs.RenderFrames", u"40"));
  ASSERT_TRUE(core::EditValue(*doc, u"Layer2.Primitive", u"Line"));
  QTest::mouseClick(w.Strip()->findChild<QAbstractButton*>(QStringLiteral("ScreenRender")), Qt::LeftButton,
                    Qt::NoModifier, QPoint(6, 8));
  w.Frames()->FrameNumber()->setValue(20);
  ASSERT_TRUE(core::EditValue(*doc, u"Layer2.Angle1", u"45"));
  const uint64_t edit = doc->EditGeneration();
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto& f = canvas->Frame();
        const auto strip = w.Strip()->Canvas()->Frame();
        return strip && strip->generation >= edit && f && f->generation >= edit && !f->peek;
      },
      60000));
  const auto strip = w.Strip()->Canvas()->Frame();
  EXPECT_EQ(strip->frames, 40);
  EXPECT_EQ(PublishedFrameImage(*canvas->Frame(), 19), PublishedFrameImage(*strip, 19));
}

// A frame larger than the view moves with the wheel, as far as it is larger; a new zoom
// centres it again.
TEST_F(FrameViewTest, AFrameLargerThanTheViewMovesWithTheWheel) {
  FrameCanvas* canvas = Start();
  window->Frames()->SetZoom(FrameZoom::k8);  // 320 x 160 view pixels
  canvas->resize(200, 200);
  const QPointF centred = canvas->Placement().origin;
  auto wheel = [&](QPoint delta, Qt::KeyboardModifiers mods) {
    QWheelEvent e(QPointF(50, 50), canvas->mapToGlobal(QPointF(50, 50)), QPoint(), delta, Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas, &e);
  };
  wheel({0, 120}, Qt::ShiftModifier);  // sideways by 40
  EXPECT_EQ(canvas->Placement().origin, centred + QPointF(40, 0));
  for (int i = 0; i < 10; ++i) wheel({0, 120}, Qt::ShiftModifier);
  EXPECT_EQ(canvas->Placement().origin, centred + QPointF(72, 0));  // (320 - 200) / 2 + 12
  wheel({0, -120}, {});                                             // the frame fits upright: it stays
  EXPECT_EQ(canvas->Placement().origin.y(), centred.y());
  window->Frames()->SetZoom(FrameZoom::k4);
  window->Frames()->SetZoom(FrameZoom::k8);
  EXPECT_EQ(canvas->Placement().origin, centred);
}

TEST_F(FrameViewTest, ArrowKeysNudgeTheOffsetOrStepTheFrames) {
  FrameCanvas* canvas = Start();
  canvas->setFocus();
  const int at = doc->Undo().current();
  QTest::keyClick(canvas, Qt::Key_Right);
  QTest::keyClick(canvas, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(LayerValue(*doc, 2, "LayerOffsetX1"), 1);
  EXPECT_EQ(LayerValue(*doc, 2, "LayerOffsetX2"), 1);
  EXPECT_EQ(LayerValue(*doc, 2, "LayerOffsetY1"), 10);
  EXPECT_EQ(Steps(at), 2);
  // Without a selected layer Left and Right step the frames; End and Home jump.
  window->SelectEntry(0);
  FrameView* view = window->Frames();
  QTest::keyClick(canvas, Qt::Key_Right);
  EXPECT_EQ(view->CurrentFrame(), 1);
  QTest::keyClick(canvas, Qt::Key_End);
  EXPECT_EQ(view->CurrentFrame(), view->FrameCount() - 1);
  QTest::keyClick(canvas, Qt::Key_Home);
  EXPECT_EQ(view->CurrentFrame(), 0);
  EXPECT_EQ(Steps(at), 2);
}

// The scrubber's slider, number and buttons choose the current frame; test mode's slider
// follows it and it follows the slider; playback moves it.
TEST_F(FrameViewTest, TheScrubberPlaybackAndTestModeShareTheCurrentFrame) {
  Start();
  MainWindow& w = *window;
  w.Strip()->SetViewChoice(ViewChoice::kBoth);
  FrameView* view = w.Frames();
  StripView* strip = w.Strip();
  ASSERT_TRUE(core::EditValue(*doc, u"Prefs.PreviewFrames", u"12"));
  ASSERT_TRUE(WaitUntil([&] { return view->FrameCount() == 12; }, 60000));
  view->FrameNumber()->setValue(5);
  EXPECT_EQ(strip->CurrentFrame(), 4);
  view->findChild<QAbstractButton*>(QStringLiteral("NextFrame"))->click();
  EXPECT_EQ(view->Scrubber()->value(), 5);
  view->findChild<QAbstractButton*>(QStringLiteral("LastFrame"))->click();
  EXPECT_EQ(view->CurrentFrame(), view->FrameCount() - 1);

  // Test mode, 10 frames: the test position follows the scrubber, the scrubber the slider.
  ASSERT_TRUE(core::EditValue(*doc, u"Prefs.RenderFrames", u"10"));
  QTest::mouseClick(strip->findChild<QAbstractButton*>(QStringLiteral("ScreenTest")), Qt::LeftButton,
                    Qt::NoModifier, QPoint(6, 8));
  ASSERT_TRUE(
      WaitUntil([&] { return strip->Canvas()->Frame() && strip->Canvas()->Frame()->frames == 10; }, 60000));
  view->FrameNumber()->setValue(4);
  EXPECT_EQ(strip->TestLabel(), QStringLiteral("4/10"));
  EXPECT_EQ(TestFrame(10, doc->TestPos), 3);
  strip->TestSlider()->setValue(kTestRange - 10000);  // test position 10000: the last frame
  EXPECT_EQ(view->CurrentFrame(), 9);
  // Playback moves the test slider along.
  doc->prefs.AnimBiDir = 0;
  strip->SetPlaying(true);
  strip->PlayTick();  // from the last frame round to the first
  EXPECT_EQ(view->CurrentFrame(), 0);
  EXPECT_EQ(doc->TestPos, 0);
  strip->PlayTick();
  EXPECT_EQ(view->CurrentFrame(), 1);
  EXPECT_EQ(TestFrame(10, doc->TestPos), 1);
  strip->SetPlaying(false);
}

// A design whose strip is too large to hold is shown frame by frame, as an export renders
// it: no message, no blank view; the frames shown follow the current frame.
TEST_F(FrameViewTest, ADesignTooLargeForOneStripIsRenderedFrameByFrame) {
  MainWindow& w = MakeShown();
  w.Strip()->SetViewChoice(ViewChoice::kFrame);
  for (const char* kv : {"Prefs.OutputSizeX=256", "Prefs.OutputSizeY=256", "Prefs.OverSampling=2",
                         "Prefs.RenderFrames=300", "Layer1.Primitive=Circle"}) {
    const QStringList p = QString::fromLatin1(kv).split(u'=');
    ASSERT_TRUE(core::EditValue(*doc, p[0], p[1])) << kv;
  }
  QTest::mouseClick(w.Strip()->findChild<QAbstractButton*>(QStringLiteral("ScreenRender")), Qt::LeftButton,
                    Qt::NoModifier, QPoint(6, 8));
  auto shown = [&](int frame) {
    const auto f = w.Strip()->Canvas()->Frame();
    return f && f->sequenceFrames == 300 && f->Holds(frame) && f->generation == doc->EditGeneration();
  };
  ASSERT_TRUE(WaitUntil([&] { return shown(0); }, 120000));
  EXPECT_TRUE(w.Renderer().FrameByFrame());
  EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();
  const auto first = w.Strip()->Canvas()->Frame();
  EXPECT_LE(first->frames, 3);
  EXPECT_EQ(first->frameWidth, 256);
  // The circle: a ring round the middle of the frame.
  const QImage image = PublishedFrameImage(*first, 0);
  int opaque = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
  EXPECT_GT(opaque, 4000);
  EXPECT_EQ(qAlpha(image.pixel(128, 128)), 0);
  w.Frames()->FrameNumber()->setValue(151);
  ASSERT_TRUE(WaitUntil([&] { return shown(150); }, 120000));
  EXPECT_FALSE(PublishedFrameImage(*w.Strip()->Canvas()->Frame(), 150).isNull());
  EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST(StripViewMath, TestPositionsOfFramesAndFramesCarriedOver) {
  for (int frames : {2, 3, 10, 31, 10001})
    for (int f = 0; f < frames; f += std::max(1, frames / 7))
      EXPECT_EQ(TestFrame(frames, TestPosOfFrame(f, frames)), f) << f << "/" << frames;
  EXPECT_EQ(TestPosOfFrame(0, 1), 0);
  // The same place in the animation at another frame count.
  EXPECT_EQ(CarriedFrame(15, 31, 11), 5);
  EXPECT_EQ(CarriedFrame(30, 31, 11), 10);
  EXPECT_EQ(CarriedFrame(4, 5, 1), 0);
}

}  // namespace
}  // namespace app
