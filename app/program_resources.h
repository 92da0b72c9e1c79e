#pragma once
// Files the editor finds beside its program: the desktop thumbnailer. (The help pages are
// found by storage::FindHelpIndex.)
#include <QString>

namespace app {

// pivarel-thumbnailer beside the editor's program (empty when it is missing).
QString FindThumbnailer();

// The version shown by the About box, "%d.%02d" of the program's major and minor version.
QString VersionText();

}  // namespace app
