// The one main of every test program: the offscreen platform unless the environment names
// another (the checks that need a real X server run under xvfb-run), and a QApplication
// where widgets are tested (PIVAREL_TEST_WIDGETS), else a QGuiApplication, because anything
// that touches fonts needs one. A program that also serves as a helper process of its own
// tests (PIVAREL_TEST_HELPER) defines TestProgramHelper: its exit code, or -1 to run the
// tests.
#include <gtest/gtest.h>

#include "render/primitives/glyph_history.h"

#ifdef PIVAREL_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#ifdef PIVAREL_TEST_HELPER
int TestProgramHelper(int argc, char** argv);
#endif

int main(int argc, char** argv) {
#ifdef PIVAREL_TEST_HELPER
  if (const int code = TestProgramHelper(argc, argv); code >= 0) return code;
#endif
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  render::DrawGlyphsWithoutHistory();
  TestApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
