// The eyedropper on a real X server: a window filled with a known colour, a press on the
// eyedropper, the pointer moved over the window, a release; that colour is reported.
// Runs under xvfb-run (ctest's ToolWindowsUnderX); elsewhere it is skipped.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "app/tool_windows/colour_controls.h"
#include "app/tool_windows/colour_picker.h"
#include "tool_windows_test_support.h"

namespace tool_windows {
namespace {

TEST(EyedropperUnderX, SamplesTheScreenPixelUnderThePointer) {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X server; ctest runs it under xvfb-run as ToolWindowsUnderX";
  const QString xdotool = QStandardPaths::findExecutable("xdotool");
  if (xdotool.isEmpty()) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps installs it)";

  constexpr uint32_t kColour = 0x3478C5;
  QWidget patch(nullptr, Qt::FramelessWindowHint);
  QPalette fill = patch.palette();
  fill.setColor(QPalette::Window, QColor(static_cast<QRgb>(kColour)));
  patch.setPalette(fill);
  patch.setAutoFillBackground(true);
  patch.setGeometry(700, 400, 200, 200);
  patch.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&patch));

  tooltest::TestDocument t;
  ColourPicker picker(t.doc);
  picker.PlaceAt({40, 40});
  picker.Open(ColourTarget::LayerColour(1));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
  ASSERT_TRUE(picker.Dropper()->isEnabled()) << picker.Dropper()->toolTip().toStdString();
  QSignalSpy reports(&picker, &ColourPicker::colourChanged);

  const QPoint from = picker.Dropper()->mapToGlobal(picker.Dropper()->rect().center());
  const QPoint to = patch.mapToGlobal(QPoint(100, 100));
  QProcess pointer;
  pointer.start(xdotool, {"mousemove", QString::number(from.x()), QString::number(from.y()), "sleep", "0.3",
                          "mousedown", "1", "sleep", "0.3", "mousemove", QString::number(to.x()),
                          QString::number(to.y()), "sleep", "0.8", "mouseup", "1"});
  ASSERT_TRUE(pointer.waitForStarted());
  ASSERT_TRUE(QTest::qWaitFor([&] { return reports.count() > 0; }, 10000)) << "no report after the release";
  pointer.waitForFinished();
  EXPECT_EQ(reports.count(), 1);
  EXPECT_EQ(reports.at(0).at(0).value<uint32_t>(), kColour);
  EXPECT_EQ(*ColourTarget::LayerColour(1).Read(t.doc), kColour);
  EXPECT_EQ(t.UndoSteps(), 1);
}

}  // namespace
}  // namespace tool_windows
