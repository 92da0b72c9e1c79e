#pragma once
// The main window's title: "Pivarel - [<file name>]" with "*" after it while the design
// has unsaved changes.
#include <QString>

namespace app {

QString WindowTitle(const QString& filePath, bool modified);

}  // namespace app
