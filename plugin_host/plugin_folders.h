#pragma once
// Where the plug-ins and the Python module are, relative to the program's folder (the
// build tree mirrors an install prefix: bin/, lib/pivarel/Plugins/,
// lib/python3/dist-packages/).
#include <QString>

namespace plugin_host {

// "Plugins" beside the program, else lib/pivarel/Plugins in the program's folder or one
// of its parents. The first candidate when none exists (the menu is then empty).
QString FindPluginsFolder(const QString& programFolder);

// The module folder that holds the pivarelctl module, in the program's folder or one of
// its parents: lib/python3/dist-packages, else lib/python3.<minor>/dist-packages or
// site-packages. Empty when none holds it.
QString FindPythonModuleFolder(const QString& programFolder);

}  // namespace plugin_host
