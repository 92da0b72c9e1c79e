#pragma once
// The editor's command line: a document to open (quoted or bare), "-s<N>" to make style N
// current once it is open, "-l<id>" for the language ("-lE"/"-le" English 1033,
// "-lJ"/"-lj" Japanese 1041, any other letter 0). Other tokens that begin with "-" are
// skipped. The number of "-s" and "-l" may also follow after blanks ("-s 3").
//
// The scan works on one command-line text, as the desktop passes it; program arguments
// are joined into one first (JoinArguments), quoting those that hold blanks.
#include <QString>
#include <QStringList>
#include <optional>

namespace app {

struct StartupArgs {
  // The document to open at start-up, made absolute against the starting folder; empty
  // when none. With several paths the last one wins.
  QString documentPath;
  int styleIndex = -1;            // N - 1 of "-s<N>"; -1 when not given
  std::optional<int> languageId;  // from "-l"; nothing when not given
};

StartupArgs ScanCommandLine(const QString& commandLine, const QString& startFolder);

// The arguments (without the program name) as one command line.
QString JoinArguments(const QStringList& arguments);

// What the program prints and exits with instead of opening a window: "-h"/"--help"/
// "--help-all" or "-v"/"--version" anywhere among the arguments. These run without a
// display, so a build can make the manual page from the help text.
enum class InfoRequest { kNone, kHelp, kVersion };
InfoRequest FindInfoRequest(const QStringList& arguments);

// The help text, in the layout of the other programs' --help (the manual page is made
// from it).
QString EditorHelpText();

}  // namespace app
