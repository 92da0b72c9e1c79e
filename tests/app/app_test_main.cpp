// The editor tests' main: a QApplication on the offscreen platform. Started with
// "--instance-helper SETTINGS_DIR" the program instead acts as one more running editor
// for the instance tests (see instance_test.cpp).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "app_test_support.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--instance-helper") == 0) return apptest::RunInstanceHelper(argv[2]);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
