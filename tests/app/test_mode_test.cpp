// Test mode and playback under the offscreen platform: the slider and its label, the
// floating control window and its Ctrl+drag, the Shift+drag of the background picture,
// the frames playback shows; and the arithmetic behind them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "app/main_window.h"
#include "app/strip_view.h"
#include "app/strip_view_math.h"
#include "app/test_control_window.h"
#include "app_test_support.h"
#include "core/document.h"
#include "core/undo_ring.h"
#include "core/value_edit.h"
#include "storage/document_reader.h"
#include "support/undo_steps.h"

namespace app {
namespace {

using apptest::EditorTest;
using apptest::SourcePath;
using apptest::WaitUntil;

TEST(TestModeMathTest, FramesSliderDragAndPlayback) {
  struct FrameCase {
    int frames, pos, frame;
  } frames[] = {{10, 0, 0}, {10, 5000, 4}, {10, 10000, 9}, {31, 5000, 15}, {1, 7000, 0}, {0, 5000, 0}};
  for (const FrameCase& c : frames)
    EXPECT_EQ(TestFrame(c.frames, c.pos), c.frame) << c.frames << " " << c.pos;
  // Up (negative dy) advances the test position by 100 per pixel, within 0..10000.
  EXPECT_EQ(DraggedTestPos(0, -3), 300);
  EXPECT_EQ(DraggedTestPos(5000, 7), 4300);
  EXPECT_EQ(DraggedTestPos(9950, -2), 10000);
  EXPECT_EQ(DraggedTestPos(50, 5), 0);
  // The background lies (offset * zoom / 8) left of and above the frame; a drag moves it
  // with the mouse.
  EXPECT_EQ(BackgroundOrigin({100, 50}, 10, -4, 16), (ViewPoint{80, 58}));
  EXPECT_EQ(DraggedBackground(10, -4, 6, -6, 16), (ViewPoint{7, -1}));
  // Playback: forth, or forth and back without repeating the ends.
  std::vector<int> forth, both;
  for (int s = 0; s < 9; ++s) {
    forth.push_back(PlaybackFrame(s, 4, false));
    both.push_back(PlaybackFrame(s, 4, true));
  }
  EXPECT_EQ(forth, std::vector<int>({0, 1, 2, 3, 0, 1, 2, 3, 0}));
  EXPECT_EQ(both, std::vector<int>({0, 1, 2, 3, 2, 1, 0, 1, 2}));
  EXPECT_EQ(PlaybackFrame(5, 1, true), 0);
}

class TestModeTest : public EditorTest {
 protected:
  MainWindow& StartInTestMode(int renderFrames) {
    MainWindow& w = MakeShown();
    EXPECT_TRUE(core::EditValue(*doc, u"Prefs.RenderFrames", QString::number(renderFrames)));
    QTest::mouseClick(w.Strip()->findChild<QAbstractButton*>(QStringLiteral("ScreenTest")), Qt::LeftButton,
                      Qt::NoModifier, QPoint(6, 8));
    EXPECT_EQ(doc->viewMode, core::kViewTest);
    EXPECT_TRUE(WaitUntil(
        [&] {
          const auto f = w.Strip()->Canvas()->Frame();
          return f && f->viewMode == core::kViewTest && f->generation == doc->EditGeneration();
        },
        60000));
    return w;
  }
  static void Send(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button,
                   Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
  }
  int Steps(int since) { return test_support::UndoStepsSince(doc->Undo(), since); }
};

TEST_F(TestModeTest, TheSliderChoosesTheFrameAndItsLabelNamesIt) {
  MainWindow& w = StartInTestMode(10);
  StripView* s = w.Strip();
  QSlider* slider = s->TestSlider();
  EXPECT_TRUE(slider->isVisibleTo(s));
  EXPECT_FALSE(s->VerticalBar()->isVisibleTo(s));
  struct Case {
    int slider;
    const char* label;
    int testPos;
  } cases[] = {{0, "10/10", 10000}, {5000, "5/10", 5000}, {10000, "1/10", 0}};
  for (const Case& c : cases) {
    slider->setValue(c.slider);
    EXPECT_EQ(s->TestLabel(), QLatin1String(c.label)) << c.slider;
    EXPECT_EQ(doc->TestPos, c.testPos);
    EXPECT_EQ(s->Canvas()->SingleFrame(), TestFrame(10, c.testPos));
  }
  // Only the shown frame, centred: the canvas shows frame 5 of the strip at its centre.
  slider->setValue(5000);
  const QImage shot = s->Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage frame = s->Canvas()->FrameImage(4).convertToFormat(QImage::Format_RGB32);
  const QPoint o = s->Canvas()->SingleFrameOrigin();
  EXPECT_EQ(o, QPoint((s->Canvas()->width() - 32) / 2, (s->Canvas()->height() - 32) / 2));
  // The default design draws nothing: the frame is the background colour.
  EXPECT_EQ(shot.pixel(o + QPoint(16, 16)), qRgb(255, 255, 255));
  EXPECT_EQ(frame.size(), QSize(32, 32));
  // Back in Preview mode the slider goes and the whole strip comes back.
  QTest::mouseClick(s->findChild<QAbstractButton*>(QStringLiteral("ScreenPreview")), Qt::LeftButton,
                    Qt::NoModifier, QPoint(6, 8));
  EXPECT_FALSE(slider->isVisibleTo(s));
  EXPECT_EQ(s->Canvas()->SingleFrame(), -1);
}

TEST_F(TestModeTest, TheFloatingWindowFollowsThePressAndCtrlDragTurnsTheFrames) {
  MainWindow& w = StartInTestMode(10);
  StripView* s = w.Strip();
  s->translucentWindows = [] { return false; };                      // no compositing manager
  ASSERT_TRUE(core::EditValue(*doc, u"Prefs.BgColor", u"2113568"));  // 0x204020
  StripCanvas* canvas = s->Canvas();
  const QPoint at(40, 40);
  Send(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(canvas->cursor().shape(), Qt::BlankCursor);
  EXPECT_EQ(s->ControlWindow(), nullptr);  // only at the first movement
  Send(canvas, QEvent::MouseMove, at + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
  TestControlWindow* floating = s->ControlWindow();
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(floating->isVisible());
  EXPECT_TRUE(floating->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(floating->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(floating->size(), QSize(32, 32));  // the output size
  EXPECT_EQ(floating->pos() + QPoint(16, 16), canvas->mapToGlobal(at + QPoint(30, 20)));
  Send(canvas, QEvent::MouseButtonRelease, at + QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
  EXPECT_NE(canvas->cursor().shape(), Qt::BlankCursor);
  EXPECT_EQ(s->ControlWindow(), floating);  // it stays
  // Without compositing the window is filled with the background colour under the frame.
  const QImage look = floating->grab().toImage();
  EXPECT_EQ(look.pixel(16, 16), qRgb(0x20, 0x40, 0x20));

  // Ctrl+drag on the window: 100 per pixel of upward movement; the window stays put.
  s->TestSlider()->setValue(10000);  // test position 0
  const QPoint placed = floating->pos();
  Send(floating, QEvent::MouseButtonPress, QPoint(10, 20), Qt::LeftButton, Qt::LeftButton,
       Qt::ControlModifier);
  Send(floating, QEvent::MouseMove, QPoint(10, 13), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
  Send(floating, QEvent::MouseMove, QPoint(10, 8), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
  Send(floating, QEvent::MouseButtonRelease, QPoint(10, 8), Qt::LeftButton, Qt::NoButton,
       Qt::ControlModifier);
  EXPECT_EQ(doc->TestPos, 1200);
  EXPECT_EQ(s->TestSlider()->value(), 10000 - 1200);
  EXPECT_EQ(s->TestLabel(), QStringLiteral("2/10"));  // 9 * 1200 div 10000 = 1
  EXPECT_EQ(floating->pos(), placed);
  // A plain drag moves it.
  Send(floating, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
  Send(floating, QEvent::MouseMove, QPoint(15, 12), Qt::NoButton, Qt::LeftButton);
  Send(floating, QEvent::MouseButtonRelease, QPoint(15, 12), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(floating->pos(), placed + QPoint(5, 2));
  // Releasing the right button over it closes it.
  Send(floating, QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton, Qt::RightButton);
  Send(floating, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(s->ControlWindow(), nullptr);
}

TEST_F(TestModeTest, ShiftDragMovesTheBackgroundPictureAsOneUndoStep) {
  MainWindow& w = StartInTestMode(10);
  StripView* s = w.Strip();
  ASSERT_TRUE(core::EditValue(*doc, u"Prefs.BgColor", u"0"));
  const core::PrefsField& file = core::PrefsFieldOf(core::PrefsFieldId::kBgFile);
  ASSERT_TRUE(core::EditValue(*doc, core::BindField(*doc, file),
                              core::TextValue(SourcePath("data/Texture/Sand.png"))));
  storage::LoadBackground(*doc);
  ASSERT_FALSE(doc->BgBitmap.Empty());
  // Not shown until "Use Bitmap in 'Test Mode'" is set: a Shift+press starts a test.
  StripCanvas* canvas = s->Canvas();
  Send(canvas, QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  Send(canvas, QEvent::MouseButtonRelease, QPoint(20, 20), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
  EXPECT_EQ(doc->prefs.BgOffsetX, 0);
  ASSERT_TRUE(core::EditValue(
      *doc, core::BindField(*doc, core::PrefsFieldOf(core::PrefsFieldId::kUseBgBitmap)), core::IntValue(1)));
  // At offset 0 the picture's top-left corner lies under the frame's (the default
  // design draws nothing over it); left of it the background colour.
  const QPoint frame = canvas->SingleFrameOrigin();
  const QImage look = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(look.pixel(frame),
            QImage(SourcePath("data/Texture/Sand.png")).convertToFormat(QImage::Format_RGB32).pixel(0, 0));
  EXPECT_EQ(look.pixel(frame - QPoint(1, 1)), qRgb(0, 0, 0));

  const int undoAt = doc->Undo().current();
  s->SetZoom(16);
  Send(canvas, QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  for (int k = 1; k <= 3; ++k)
    Send(canvas, QEvent::MouseMove, QPoint(20 + 4 * k, 20 - 2 * k), Qt::NoButton, Qt::LeftButton,
         Qt::ShiftModifier);
  Send(canvas, QEvent::MouseButtonRelease, QPoint(32, 14), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
  // 12 pixels right and 6 up at zoom 2: the picture moved 6 and 3 of its pixels.
  EXPECT_EQ(doc->prefs.BgOffsetX, -6);
  EXPECT_EQ(doc->prefs.BgOffsetY, 3);
  EXPECT_EQ(s->ControlWindow(), nullptr);
  EXPECT_EQ(Steps(undoAt), 1);
  // The preferences panel shows them.
  w.SelectEntry(0);
  w.RunCommand(kCmdUndo);
  EXPECT_EQ(doc->prefs.BgOffsetX, 0);
  EXPECT_EQ(doc->prefs.BgOffsetY, 0);
}

TEST_F(TestModeTest, PlaybackLoopsTheFramesBackAndForthAtTheDuration) {
  MainWindow& w = MakeShown();
  StripView* s = w.Strip();
  ASSERT_TRUE(core::EditValue(*doc, u"Prefs.PreviewFrames", u"3"));
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto f = s->Canvas()->Frame();
        return f && f->frames == 3;
      },
      60000));
  doc->prefs.AnimDuration = 40;
  doc->prefs.AnimBiDir = 1;
  QTest::mouseClick(s->PlayButton(), Qt::LeftButton);
  ASSERT_TRUE(s->Playing());
  QStringList labels;
  for (int i = 0; i < 6; ++i) {
    labels.append(s->TestLabel());
    s->PlayTick();
  }
  EXPECT_EQ(labels, QStringList({"1/3", "2/3", "3/3", "2/3", "1/3", "2/3"}));
  // The timer plays on by itself.
  const int shown = s->Canvas()->SingleFrame();
  ASSERT_TRUE(WaitUntil([&] { return s->Canvas()->SingleFrame() != shown; }));
  QTest::mouseClick(s->PlayButton(), Qt::LeftButton);
  EXPECT_FALSE(s->Playing());
  EXPECT_EQ(s->Canvas()->SingleFrame(), -1);
}

}  // namespace
}  // namespace app
