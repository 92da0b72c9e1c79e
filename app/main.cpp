// pivarel: the desktop editor.
#include "app/editor_main.h"

int main(int argc, char** argv) {
  return app::RunEditor(argc, argv);
}
