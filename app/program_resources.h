#pragma once
// Files the editor finds beside its program: the desktop thumbnailer and the window icon.
// (The help pages are found by storage::FindHelpIndex.)
#include <QIcon>
#include <QString>

namespace app {

// pivarel-thumbnailer beside the editor's program (empty when it is missing).
QString FindThumbnailer();

// The application icon at every size that share/icons/hicolor holds beside the program
// (in the build tree as under an install prefix), else the desktop theme's icon of the
// application's id.
QIcon ApplicationIcon(const QString& programFolder);

// The version shown by the About box, "%d.%02d" of the program's major and minor version.
QString VersionText();

}  // namespace app
