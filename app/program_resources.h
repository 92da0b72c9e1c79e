#pragma once
// Files the editor finds beside its program: the help pages and the desktop thumbnailer.
// Resources are looked for beside the program and under share/pivarel/ of the program's
// folder or one of its parents (the build tree and the install prefix).
#include <QString>

namespace app {

// help/index.html; empty when there is none.
QString FindHelpIndex();

// pivarel-thumbnailer beside the editor's program (empty when it is missing).
QString FindThumbnailer();

// The version shown by the About box, "%d.%02d" of the program's major and minor version.
QString VersionText();

}  // namespace app
