// The "Color" window: what each control reports and writes, one undo step per gesture,
// and the palette registers with their files.
#include "app/tool_windows/colour_picker.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/tool_windows/colour_controls.h"
#include "app/tool_windows/screen_sampler.h"
#include "app/tool_windows/window_placement.h"
#include "core/palette.h"
#include "tool_windows_test_support.h"

namespace tool_windows {
namespace {

class FakeSampler : public ScreenSampler {
 public:
  bool Available() override { return available; }
  std::optional<uint32_t> Sample(const QPoint&) override {
    ++samples;
    return colour;
  }
  bool available = true;
  uint32_t colour = 0x123456;
  int samples = 0;
};

struct PickerTest : ::testing::Test {
  PickerTest() : picker(t.doc) {
    picker.SetScreenSampler(&sampler);
    picker.SetFileChooser(&chooser);
  }
  uint32_t LayerColour(int number) { return *ColourTarget::LayerColour(number).Read(t.doc); }
  tooltest::TestDocument t;
  FakeSampler sampler;
  tooltest::ScriptedChooser chooser;
  ColourPicker picker;
};

TEST_F(PickerTest, ACellClickReportsItsColourToTheTargetAsOneUndoStep) {
  struct Case {
    const char* name;
    ColourTarget target;
    int steps;
  };
  const Case cases[] = {
      {"layer colour (red at first)", ColourTarget::LayerColour(2), 1},
      {"background colour (white at first)", ColourTarget::Background(), 1},
      {"report only", ColourTarget::None(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tooltest::TestDocument fresh;
    ColourPicker p(fresh.doc);
    QSignalSpy reports(&p, &ColourPicker::colourChanged);
    p.Open(c.target, 0x000000);
    const std::optional<uint32_t> before = c.target.Read(fresh.doc);

    // Register 9 holds 0xFF0000 in the register order (blue in the low byte): blue.
    QTest::mouseClick(p.Cell(9), Qt::LeftButton);
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.at(0).at(0).value<uint32_t>(), 0x0000FFu);
    EXPECT_EQ(p.Swatch()->Text(), "ff0000");
    EXPECT_EQ(fresh.UndoSteps(), c.steps);
    if (!before) continue;
    EXPECT_EQ(c.target.Read(fresh.doc), 0x0000FFu);
    fresh.doc.Undo().Undo(fresh.doc);
    EXPECT_EQ(c.target.Read(fresh.doc), before);
  }
}

TEST_F(PickerTest, AMapOrBarDragIsOneUndoStepEndingAtTheLastColour) {
  picker.Open(ColourTarget::LayerColour(1));
  ASSERT_EQ(LayerColour(1), 0xFF0000u);
  EXPECT_EQ(picker.Hls(), (core::Hls{0, 120, 240}));
  QSignalSpy reports(&picker, &ColourPicker::colourChanged);
  QSignalSpy gestures(&picker, &ColourPicker::gestureFinished);

  HueSaturationMap* map = picker.Map();
  map->resize(240, 240);
  QTest::mousePress(map, Qt::LeftButton, {}, {10, 10});
  QTest::mouseMove(map, {80, 60});
  QTest::mouseMove(map, {160, 120});  // H 160, S 120: a greyish blue
  QTest::mouseRelease(map, Qt::LeftButton, {}, {160, 120});
  EXPECT_EQ(picker.Hls(), (core::Hls{160, 120, 120}));
  EXPECT_EQ(LayerColour(1), core::PickerWord(core::HlsToRgb({160, 120, 120})));
  EXPECT_EQ(reports.count(), 3);
  EXPECT_EQ(gestures.count(), 1);
  EXPECT_EQ(t.UndoSteps(), 1);

  LightnessBar* bar = picker.Bar();
  bar->resize(24, 240);
  QTest::mousePress(bar, Qt::LeftButton, {}, {5, 120});
  QTest::mouseMove(bar, {5, -30});  // beyond the top: lightness 240, white
  QTest::mouseRelease(bar, Qt::LeftButton, {}, {5, -30});
  EXPECT_EQ(LayerColour(1), 0xFFFFFFu);
  EXPECT_EQ(t.UndoSteps(), 2);

  t.doc.Undo().Undo(t.doc);
  picker.Reload();
  EXPECT_EQ(picker.Colour(), core::PickerWord(core::HlsToRgb({160, 120, 120})));
  t.doc.Undo().Undo(t.doc);
  picker.Reload();
  EXPECT_EQ(picker.Colour(), 0xFF0000u);
}

TEST_F(PickerTest, TypedFieldsRecomputeTheOthers) {
  struct Case {
    char field;
    int value;
    core::Rgb rgb;
    core::Hls hls;
  };
  // Each from pure red, H 0, L 120, S 240.
  const Case cases[] = {
      {'L', 240, {255, 255, 255}, {0, 240, 240}},  // the typed H and S stay
      {'H', 80, {0, 255, 0}, {80, 120, 240}},     {'G', 255, {255, 255, 0}, {40, 120, 240}},
      {'B', 255, {255, 0, 255}, {200, 120, 240}}, {'R', 0, {0, 0, 0}, {160, 0, 0}},
  };
  picker.Open(ColourTarget::LayerColour(1));
  int steps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    picker.Open(ColourTarget::LayerColour(1), 0xFF0000);
    ColourTarget::LayerColour(1).Write(t.doc, 0xFF0000);
    steps = t.UndoSteps();
    QSpinBox* box = picker.Field(c.field);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(c.value));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(picker.Hls(), c.hls);
    EXPECT_EQ(core::FromPickerWord(picker.Colour()), c.rgb);
    EXPECT_EQ(picker.Field('R')->value(), c.rgb.r);
    EXPECT_EQ(picker.Field('S')->value(), c.hls.s);
    EXPECT_EQ(LayerColour(1), core::PickerWord(c.rgb));
    EXPECT_EQ(t.UndoSteps(), steps + 1);
  }
}

TEST_F(PickerTest, RegisterSaveAndLoadReproduceTheRegisters) {
  QTemporaryDir dir;
  const QString file = dir.filePath("mine.pvpal");
  picker.Open(ColourTarget::None(), 0x336699);

  // Right click, "Register Color": the colour in the register's order.
  QTest::mousePress(picker.Cell(5), Qt::RightButton);
  QMenu* menu = picker.findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions().at(0)->text(), "Register Color");
  menu->actions().at(0)->trigger();
  EXPECT_EQ(t.doc.palette.Col[5], 0x996633);
  picker.Open(ColourTarget::None(), 0xABCDEF);
  picker.RegisterColour(23);
  const core::Palette saved = t.doc.palette;
  EXPECT_EQ(t.UndoSteps(), 0);

  chooser.answers = {file};
  QTest::mouseClick(picker.SaveButton(), Qt::LeftButton);
  ASSERT_EQ(chooser.asked.size(), 1u);
  EXPECT_EQ(chooser.asked[0].filters.value(0), "Pivarel Palette (*.pvpal)");
  EXPECT_EQ(chooser.asked[0].defaultSuffix, "pvpal");

  t.doc.palette.Reset();
  picker.ReloadPalette();
  chooser.answers = {file};
  QTest::mouseClick(picker.LoadButton(), Qt::LeftButton);
  EXPECT_EQ(t.doc.palette, saved);
  // The cell shows the loaded register: clicking it gives the registered colour back.
  QSignalSpy reports(&picker, &ColourPicker::colourChanged);
  QTest::mouseClick(picker.Cell(5), Qt::LeftButton);
  EXPECT_EQ(picker.Colour(), 0x336699u);

  // A cancelled dialog and a missing file change nothing.
  chooser.answers = {QString(), dir.filePath("missing.pvpal")};
  EXPECT_FALSE(picker.LoadPalette());
  EXPECT_FALSE(picker.LoadPalette());
  EXPECT_EQ(t.doc.palette, saved);
  EXPECT_TRUE(t.prompt.messages.isEmpty());
}

TEST_F(PickerTest, TheEyedropperShowsItsSamplesAndReportsOnceAtTheRelease) {
  picker.Open(ColourTarget::LayerColour(1));
  QSignalSpy reports(&picker, &ColourPicker::colourChanged);
  QTest::mousePress(picker.Dropper(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.samples >= 2; }, 5000));
  EXPECT_EQ(picker.Swatch()->Text(), "563412");
  EXPECT_EQ(reports.count(), 0);
  EXPECT_EQ(LayerColour(1), 0xFF0000u);
  QTest::mouseRelease(picker.Dropper(), Qt::LeftButton);
  EXPECT_EQ(reports.count(), 1);
  EXPECT_EQ(LayerColour(1), 0x123456u);
  EXPECT_EQ(t.UndoSteps(), 1);
  const int samples = sampler.samples;
  QTest::qWait(2 * Eyedropper::kTickMs);
  EXPECT_EQ(sampler.samples, samples);  // sampling ended

  // Where the screen cannot be read the eyedropper is off and says why.
  sampler.available = false;
  picker.SetScreenSampler(&sampler);
  EXPECT_FALSE(picker.Dropper()->isEnabled());
  EXPECT_EQ(picker.Dropper()->toolTip(), ScreenUnreadableText());
}

// The position saved is the one restored: the client position, fitted to the screens.
TEST_F(PickerTest, ThePositionIsAClientPositionKeptOnScreen) {
  const QRect screen = AvailableScreens().value(0);
  picker.PlaceAt(screen.topLeft() + QPoint(30, 40));
  EXPECT_EQ(picker.Position(), screen.topLeft() + QPoint(30, 40));
  EXPECT_EQ(picker.geometry().topLeft(), screen.topLeft() + QPoint(30, 40));
  // Off the screen: back inside it, frame included (the frame's size is not known yet).
  picker.PlaceAt({screen.right() + 1000, screen.top() + 10});
  EXPECT_LE(picker.geometry().right(), screen.right());
  EXPECT_GT(picker.geometry().left(), screen.center().x());
}

}  // namespace
}  // namespace tool_windows
