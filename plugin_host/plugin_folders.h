#pragma once
// Where the plug-ins and the Python module are, relative to the program's folder (the
// build tree mirrors the install prefix: bin/, lib/pivarel/Plugins/, share/pivarel/python/).
#include <QString>

namespace plugin_host {

// "Plugins" beside the program, else lib/pivarel/Plugins in the program's folder or one
// of its parents. The first candidate when none exists (the menu is then empty).
QString FindPluginsFolder(const QString& programFolder);

// share/pivarel/python in the program's folder or one of its parents: the folder that
// holds the pivarelctl module. Empty when none exists.
QString FindPythonModuleFolder(const QString& programFolder);

}  // namespace plugin_host
