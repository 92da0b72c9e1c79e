// Axiswap: started from the editor's Plugins menu with the editor's handle as its last
// argument (see axiswap.h).
#include <QApplication>

#include "plugins/axiswap/axiswap_widgets.h"
#include "plugins/client/control_client.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // takes its own options out of argv
  axiswap::WidgetsUi ui;
  client::ControlClient editor;
  return axiswap::RunAxiswap(argc > 1 ? argv[argc - 1] : "", editor, ui);
}
