#pragma once
// The plug-ins the editor offers: the files of its plug-ins folder, listed once per run
// of the editor, and the "&Plugins" menu made from them.
//
// The scan takes, in this order and at most 64 entries in all:
//   1. programs: executable regular files whose name ends in ".exe" (any case) or has
//      no ".";
//   2. for each interpreter row 0..4 with an extension, the regular files whose name
//      ends in that extension (any case): scripts for that interpreter.
// Within one of these, files are taken in name order. A file matched twice (a program
// and a row with the extension ".exe") is listed twice. Folders are never listed.
#include <QString>
#include <array>
#include <vector>

namespace plugin_host {

constexpr int kInterpreterRows = 5;
constexpr int kMaxPlugins = 64;
constexpr int kPluginCommandBase = 10000;  // menu command of entry i: 10000 + i
constexpr int kProgramPlugin = -1;         // interpreter index of a program

// One row of the interpreter table (section "Plugins" of the settings: ext%d, cmd%d,
// con%d). With console set the plug-in's output goes to the editor's standard output and
// error, otherwise to /dev/null.
struct InterpreterRow {
  QString extension;  // with its leading dot; empty: the row is not in use
  QString command;    // a program path, or a name looked up in PATH
  bool console = false;
};
using InterpreterTable = std::array<InterpreterRow, kInterpreterRows>;

// Row 0 ".py" with "python3"; the other rows empty.
InterpreterTable DefaultInterpreters();

struct PluginEntry {
  int interpreter = kProgramPlugin;  // the row that found it, or kProgramPlugin
  QString baseName;                  // the name before its last "." (the menu text)
  QString extension;                 // from the last "." on, as the file spells it
  QString FileName() const { return baseName + extension; }
  // Started as a program: found as one, or its extension is ".exe" in any case.
  bool IsProgram() const;
};

std::vector<PluginEntry> ScanPlugins(const QString& folder, const InterpreterTable& interpreters);

// One item of the "&Plugins" menu: a separator, or an entry with its command.
struct PluginMenuItem {
  bool separator = false;
  QString text;
  int command = 0;
};

// The entries in list order, each group of another interpreter index preceded by a
// separator: programs come first without one; without programs the menu begins with a
// separator.
std::vector<PluginMenuItem> BuildPluginMenu(const std::vector<PluginEntry>& entries);

}  // namespace plugin_host
