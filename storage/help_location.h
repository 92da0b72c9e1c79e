#pragma once
// Where the HTML help is: "help/index.html" beside the program, else
// "share/pivarel/help/index.html" in the program's folder or one of its parents (the build
// tree keeps the help in <build>/share/pivarel/help beside <build>/bin, as an install
// prefix keeps it in <prefix>/share/pivarel/help beside <prefix>/bin).
#include <QString>

namespace storage {

// The absolute path of the help's index page, or empty when there is none.
QString FindHelpIndex(const QString& programFolder);

// The same for the running program's folder.
QString FindHelpIndex();

}  // namespace storage
