#include "app/tool_windows/file_chooser.h"

#include <QFileDialog>

namespace tool_windows {

namespace {

class SystemChooser : public FileChooser {
 public:
  QString OpenPath(QWidget* parent, const FileDialogSpec& spec) override {
    return Run(parent, spec, QFileDialog::AcceptOpen);
  }
  QString SavePath(QWidget* parent, const FileDialogSpec& spec) override {
    return Run(parent, spec, QFileDialog::AcceptSave);
  }

 private:
  static QString Run(QWidget* parent, const FileDialogSpec& spec, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, spec.caption, spec.folder);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(spec.filters);
    dialog.setDefaultSuffix(spec.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
  }
};

// Every file: "*.*" would hide names without a dot here.
QString AllFiles() {
  return QStringLiteral("All Files (*)");
}

}  // namespace

FileChooser& SystemFileChooser() {
  static SystemChooser chooser;
  return chooser;
}

FileDialogSpec PaletteDialogSpec(const QString& folder) {
  return {
      QString(), folder, {QStringLiteral("Pivarel Palette (*.pvpal)"), AllFiles()}, QStringLiteral("pvpal")};
}

FileDialogSpec SvgDialogSpec(const QString& folder) {
  return {QString(), folder, {QStringLiteral("SVG (*.svg)"), AllFiles()}, QStringLiteral("svg")};
}

}  // namespace tool_windows
