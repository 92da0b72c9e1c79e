// Posarium: started from the editor's Plugins menu with the editor's handle as its last
// argument (see posarium.h).
#include <QApplication>

#include "plugins/client/control_client.h"
#include "plugins/posarium/posarium_widgets.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // takes its own options out of argv
  posarium::WidgetsUi ui;
  client::ControlClient editor;
  return posarium::RunPosarium(argc > 1 ? argv[argc - 1] : "", editor, ui);
}
