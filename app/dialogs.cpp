#include "app/dialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "app/template_dialog.h"
#include "core/limits.h"
#include "export/export_dialog_filters.h"

namespace app {

QStringList ExportNameFilters() {
  int count = 0;
  const exports::ExportDialogFilter* filters = exports::ExportDialogFilters(&count);
  QStringList out;
  for (int i = 0; i < count; ++i) {
    QString patterns = QString::fromLatin1(filters[i].patterns);
    patterns.replace(u';', u' ');
    out.append(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(filters[i].label), patterns));
  }
  return out;
}

namespace {

// The extension a filter adds to a name typed without one: the filter's first
// pattern's, or "bmp" for the filters that take any extension.
QString SuffixOf(int filter) {
  int count = 0;
  const exports::ExportDialogFilter* filters = exports::ExportDialogFilters(&count);
  if (filter < 1 || filter > count || filters[filter - 1].forcedType[0] == '\0')
    return QStringLiteral("bmp");
  QString first = QString::fromLatin1(filters[filter - 1].patterns).section(u';', 0, 0);
  return first.mid(first.indexOf(u'.') + 1);
}

}  // namespace

QString QtDialogs::OpenDocumentPath(QWidget* parent, const QString& folder) {
  QFileDialog dialog(parent, QString(), folder, QStringLiteral("*.pvrl"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("pvrl"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString QtDialogs::SaveDocumentPath(QWidget* parent, const QString& folder) {
  QFileDialog dialog(parent, QStringLiteral("Save As"), folder, QStringLiteral("*.pvrl"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("pvrl"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

std::optional<ExportChoice> QtDialogs::ExportPath(QWidget* parent, const QString& folder, int filter) {
  const QStringList filters = ExportNameFilters();
  QFileDialog dialog(parent, QStringLiteral("Export Image"), folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  const int chosen = filter >= 1 && filter <= filters.size() ? filter : 1;
  dialog.selectNameFilter(filters[chosen - 1]);
  dialog.setDefaultSuffix(SuffixOf(chosen));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& f) {
    dialog.setDefaultSuffix(SuffixOf(static_cast<int>(filters.indexOf(f)) + 1));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return ExportChoice{dialog.selectedFiles().first(),
                      static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

namespace {

// A dialog with "Name:" and one line of at most maxLength characters.
std::optional<QString> AskName(QWidget* parent, const QString& title, const QString& current, int maxLength) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("Name:"), &dialog));
  auto* edit = new QLineEdit(current, &dialog);
  edit->setMaxLength(maxLength);
  edit->selectAll();
  layout->addWidget(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return edit->text();
}

}  // namespace

std::optional<QString> QtDialogs::LayerName(QWidget* parent, const QString& current) {
  return AskName(parent, QStringLiteral("Rename"), current, core::kLayerNameCapacity - 1);
}

std::optional<QString> QtDialogs::StyleName(QWidget* parent, const QString& current) {
  return AskName(parent, QStringLiteral("Rename Style"), current, core::kStyleNameCapacity);
}

QString QtDialogs::PicturePath(QWidget* parent, const QString& start) {
  return QFileDialog::getOpenFileName(
      parent, QString(), start, QStringLiteral("Image (*.bmp *.png *.jpg *.jpeg *.gif *.tif *.tiff);;*.*"));
}

QString QtDialogs::FolderPath(QWidget* parent, const QString& title, const QString& start) {
  return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
}

QString QtDialogs::PluginCommand(QWidget* parent, const QString& start) {
  // Every file: programs here mostly have no extension ("python3", "bash"), which "*.*"
  // would hide.
  return QFileDialog::getOpenFileName(parent, QStringLiteral("Plugin Command"), start,
                                      QStringLiteral("All files (*)"));
}

void QtDialogs::About(QWidget* parent, const QString& text) {
  QMessageBox::about(parent, QStringLiteral("Pivarel"), text);
}

bool QtDialogs::OpenUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

QString QtDialogs::TemplatePath(QWidget* parent, const std::vector<storage::TemplateEntry>& templates,
                                std::shared_ptr<const core::TextureList> textures) {
  TemplateDialog dialog(templates, std::move(textures), parent);
  if (dialog.exec() != QDialog::Accepted || dialog.Chosen() == nullptr) return QString();
  return dialog.Chosen()->path;
}

}  // namespace app
