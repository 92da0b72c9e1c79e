// Started with "--instance-helper SETTINGS_DIR" the editor's test program acts as one more
// running editor for the instance tests (see instance_test.cpp) instead of running tests.
#include <cstring>

#include "app_test_support.h"

int TestProgramHelper(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--instance-helper") == 0) return apptest::RunInstanceHelper(argv[2]);
  return -1;
}
