#pragma once
// The open and save dialogs of the tool windows, behind one interface so that tests can
// script the answers.
#include <QString>
#include <QStringList>

class QWidget;

namespace tool_windows {

struct FileDialogSpec {
  QString caption;        // empty: the platform's default caption
  QString folder;         // where the dialog starts; empty: the current folder
  QStringList filters;    // Qt name filters, the first one chosen
  QString defaultSuffix;  // added to a typed name without an extension
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // A file that exists; empty when cancelled.
  virtual QString OpenPath(QWidget* parent, const FileDialogSpec& spec) = 0;
  // Asks before overwriting; empty when cancelled.
  virtual QString SavePath(QWidget* parent, const FileDialogSpec& spec) = 0;
};

// The platform's dialogs.
FileChooser& SystemFileChooser();

// The palette dialogs' filters and extension.
FileDialogSpec PaletteDialogSpec(const QString& folder);
// The shape editor's SVG dialogs.
FileDialogSpec SvgDialogSpec(const QString& folder);

}  // namespace tool_windows
