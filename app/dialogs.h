#pragma once
// The dialogs the window asks questions with, behind one interface so that tests can
// script the answers: the file dialogs, the layer-name and style-name dialogs, the folder
// browser, the About box and opening a page in the desktop's browser.
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

#include "core/texture_entry.h"
#include "storage/template_library.h"

class QWidget;

namespace app {

struct ExportChoice {
  QString path;
  int filter = 1;  // 1-based index into the export filters
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // "*.pvrl", default extension "pvrl", the file must exist. Empty when cancelled.
  virtual QString OpenDocumentPath(QWidget* parent, const QString& folder) = 0;
  // Asks before overwriting. Empty when cancelled.
  virtual QString SaveDocumentPath(QWidget* parent, const QString& folder) = 0;
  // "Export Image", default extension "bmp", the export filters with `filter` chosen.
  virtual std::optional<ExportChoice> ExportPath(QWidget* parent, const QString& folder, int filter) = 0;
  // The layer's name (at most 31 characters); nothing when cancelled.
  virtual std::optional<QString> LayerName(QWidget* parent, const QString& current) = 0;
  // "Rename Style" with "Name:" (at most 64 characters); nothing when cancelled.
  virtual std::optional<QString> StyleName(QWidget* parent, const QString& current) = 0;
  // A picture to open (an Image layer's file, the background picture), starting at
  // `start` (a file or a folder); empty when cancelled.
  virtual QString PicturePath(QWidget* parent, const QString& start) = 0;
  // A folder (file-system folders only); empty when cancelled.
  virtual QString FolderPath(QWidget* parent, const QString& title, const QString& start) = 0;
  // "Plugin Command": any file; empty when cancelled.
  virtual QString PluginCommand(QWidget* parent, const QString& start) = 0;
  virtual void About(QWidget* parent, const QString& text) = 0;
  virtual bool OpenUrl(const QUrl& url) = 0;
  // "New from Template": one of `templates` (their previews drawn with `textures`); its
  // design file, or empty when cancelled.
  virtual QString TemplatePath(QWidget* parent, const std::vector<storage::TemplateEntry>& templates,
                               std::shared_ptr<const core::TextureList> textures) = 0;
};

// The real dialogs.
class QtDialogs : public Dialogs {
 public:
  QString OpenDocumentPath(QWidget* parent, const QString& folder) override;
  QString SaveDocumentPath(QWidget* parent, const QString& folder) override;
  std::optional<ExportChoice> ExportPath(QWidget* parent, const QString& folder, int filter) override;
  std::optional<QString> LayerName(QWidget* parent, const QString& current) override;
  std::optional<QString> StyleName(QWidget* parent, const QString& current) override;
  QString PicturePath(QWidget* parent, const QString& start) override;
  QString FolderPath(QWidget* parent, const QString& title, const QString& start) override;
  QString PluginCommand(QWidget* parent, const QString& start) override;
  void About(QWidget* parent, const QString& text) override;
  bool OpenUrl(const QUrl& url) override;
  QString TemplatePath(QWidget* parent, const std::vector<storage::TemplateEntry>& templates,
                       std::shared_ptr<const core::TextureList> textures) override;
};

// The Qt name filters of the export dialog, in order ("All Image(Depends on ext)
// (*.bmp *.png *.jpg *.jpeg *.gif *.tga)", ...).
QStringList ExportNameFilters();

}  // namespace app
