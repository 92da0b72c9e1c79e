#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "app/frame_view.h"
#include "app/job_runner.h"
#include "app/layer_list_view.h"
#include "app/panel_area.h"
#include "app/preferences_dialog.h"
#include "app/program_resources.h"
#include "app/settings_store.h"
#include "app/strip_view.h"
#include "app/style_tabs.h"
#include "app/tool_windows/colour_picker.h"
#include "app/tool_windows/curve_editor_dialog.h"
#include "app/tool_windows/shape_editor.h"
#include "core/document.h"
#include "core/edit_guard.h"
#include "core/edit_operations.h"
#include "core/selection.h"
#include "core/style_operations.h"
#include "core/undo_ring.h"
#include "core/value_edit.h"
#include "export/export_dialog_filters.h"
#include "export/export_image.h"
#include "plugin_host/document_title.h"
#include "render/effects/renderer.h"
#include "storage/document_reader.h"
#include "storage/help_location.h"
#include "storage/layer_image_reload.h"
#include "storage/regular_file.h"
#include "storage/template_library.h"

namespace app {

namespace {

constexpr int kSplitterHandle = 4;

}  // namespace

MainWindow::MainWindow(EditorContext& context, core::Document& doc, QWidget* parent)
    : QMainWindow(parent),
      m_context(context),
      m_doc(doc),
      m_ownDialogs(context.dialogs == nullptr ? std::make_unique<QtDialogs>() : nullptr),
      m_dialogs(context.dialogs != nullptr ? context.dialogs : m_ownDialogs.get()),
      m_windowPrompt(this),
      m_prompt(context.prompt != nullptr ? *context.prompt : m_windowPrompt, m_queue),
      m_savePrompt(m_prompt),
      m_notifier(*this, m_queue),
      m_observer(*this, m_queue),
      m_documentFolder(context.settings.dataFolder),
      m_layout(context.settings.window) {
  setWindowTitle(QStringLiteral("Pivarel"));
  setAcceptDrops(true);

  m_doc.prompt = &m_prompt;
  m_doc.language = &m_context.language;
  m_doc.clipboard = &m_clipboard;
  m_doc.textures = m_context.textures;
  m_doc.fontList = m_context.fontList;
  storage::InstallLayerImageReload(m_doc, m_context.folders);
  // Layers made before the window is complete hold their refresh.
  std::optional<core::Document::NewLayerRefreshHold> building(std::in_place, m_doc);
  m_doc.NewDesign();
  m_doc.notifier = &m_notifier;

  m_renderer = std::make_unique<render::Renderer>(m_doc);
  m_renderer->SetObserver(&m_observer);
  m_renderer->SetFrameByFrameFallback(true);

  // The style tabs over the layer list, the panels and the strip view (Sep1 and Sep2
  // are the two splitter positions).
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  m_styles = new StyleTabs(m_doc, *m_dialogs, central);
  column->addWidget(m_styles);
  m_splitter = new QSplitter(Qt::Horizontal, central);
  m_splitter->setHandleWidth(kSplitterHandle);
  m_splitter->setChildrenCollapsible(false);
  m_layers = new LayerListPanel(m_doc, m_context.language, m_splitter);
  m_panels = new PanelArea(m_doc, m_context.language, m_splitter);
  m_strip = new StripView(m_context.language, m_splitter);
  m_frameView = new FrameView(m_doc, m_strip);
  m_strip->AttachFrameView(m_frameView);
  m_splitter->addWidget(m_layers);
  m_splitter->addWidget(m_panels);
  m_splitter->addWidget(m_strip);
  // A wider window widens the views, not the panels.
  m_splitter->setStretchFactor(1, 0);
  m_splitter->setStretchFactor(2, 1);
  connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_splitterDragged = true; });
  column->addWidget(m_splitter, 1);
  setCentralWidget(central);
  m_jobs = new JobRunner(this);

  m_picker = new tool_windows::ColourPicker(m_doc, this);
  m_picker->SetPaletteFolder(m_context.settings.dataFolder);
  if (m_layout.colorSaved) m_picker->Place().Restore(QPoint(m_layout.colorX, m_layout.colorY));
  m_shapes = new tool_windows::ShapeEditor(m_doc, this);
  if (m_layout.shapeSaved) m_shapes->Place().Restore(QPoint(m_layout.shapeX, m_layout.shapeY));
  if (m_layout.curveSaved) m_curvePlace.Restore(QPoint(m_layout.curveX, m_layout.curveY));
  m_shapes->SetColourPicker(m_picker);
  m_shapes->SetShapeFolder(m_context.settings.shapeFolder);

  connect(m_layers->Rows(), &LayerRows::gesture, this,
          [this](const LayerListGesture& g) { OnGesture(g.kind, g.entry, g.to); });
  connect(m_layers, &LayerListPanel::command, this, &MainWindow::RunCommand);
  ConnectStrip();
  ConnectPanels();

  BuildMenus();
  ApplyMenuTexts();
  BuildLayerMenu();
  SetCurveEditor([this](int curve) { return tool_windows::EditCurve(m_doc, curve, this, &m_curvePlace); });
  m_recent.Load(m_context.settings.recent);
  RefreshRecentMenu();

  m_renderer->SetupBuffers();
  building.reset();
  m_changes = m_doc.Changes().Subscribe([this](const core::Change& c) { OnChange(c); });
  SelectEntry(m_doc.currentLayer);
  RebuildTitle();
  qApp->installEventFilter(this);
  m_renderer->StartThread();
  m_renderer->RequestRender();

  QTimer::singleShot(0, this, [this] {
    if (m_context.atStart) m_context.atStart();
    if (!m_context.startup.documentPath.isEmpty()) RunCommand(kCmdOpen);
  });
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  m_jobs->CancelAndWait();
  m_renderer->StopThread();
  m_renderer->SetObserver(nullptr);
  m_doc.notifier = nullptr;
  m_doc.prompt = nullptr;
  m_doc.clipboard = nullptr;
  m_doc.language = nullptr;
}

void MainWindow::ConnectStrip() {
  m_strip->SetBackground([this] {
    const core::Prefs& p = m_doc.prefs;
    return QColor(std::clamp(p.BkColorR, 0, 255), std::clamp(p.BkColorG, 0, 255),
                  std::clamp(p.BkColorB, 0, 255));
  });
  m_strip->SetMode(std::clamp<int>(m_doc.viewMode, core::kViewPreview, core::kViewTest));
  connect(m_strip, &StripView::modeChanged, this, [this](int mode) { m_renderer->SetViewMode(mode); });
  m_frameView->Canvas()->background = m_strip->Canvas()->background;
  m_strip->SetViewChoice(static_cast<ViewChoice>(std::clamp(m_layout.view, 0, 2)));
  m_frameView->SetZoom(static_cast<FrameZoom>(std::clamp(m_layout.frameZoom, 0, 4)));
  m_strip->testFrames = [this] { return m_doc.prefs.RenderFrames; };
  connect(m_strip, &StripView::testPosChanged, this, [this](int pos) { m_doc.TestPos = pos; });
  m_strip->Canvas()->testBackground = [this] {
    const core::Prefs& p = m_doc.prefs;
    return TestBackground{&m_doc.BgBitmap, p.BgOffsetX, p.BgOffsetY,
                          p.UseBgBitmap != 0 && !m_doc.BgBitmap.Empty()};
  };
  connect(m_strip, &StripView::backgroundDragStarted, this, [this] { m_backgroundDrag.emplace(m_doc); });
  connect(m_strip, &StripView::backgroundDragged, this, [this](int x, int y) {
    using core::PrefsFieldId;
    core::EditValue(m_doc, core::BindField(m_doc, core::PrefsFieldOf(PrefsFieldId::kBgOffsetX)),
                    core::IntValue(x));
    core::EditValue(m_doc, core::BindField(m_doc, core::PrefsFieldOf(PrefsFieldId::kBgOffsetY)),
                    core::IntValue(y));
  });
  connect(m_strip, &StripView::backgroundDragEnded, this, [this] { m_backgroundDrag.reset(); });
  // A design rendered frame by frame: the frames the views show, rendered when they change.
  connect(m_strip, &StripView::currentFrameChanged, this, [this](int frame) { m_renderer->SetCurrentFrame(frame); });
  connect(m_strip, &StripView::shownFramesChanged, this, [this](int first, int count) {
    m_renderer->SetShownFrames(first, count);
    const std::shared_ptr<const render::PublishedFrame> shown = m_renderer->Published();
    const bool held = shown && shown->Holds(first) && shown->Holds(first + count - 1);
    if (m_renderer->FrameByFrame() && !held) m_renderer->RequestRender();
  });
  m_strip->playDuration = [this] { return m_doc.prefs.AnimDuration; };
  m_strip->playBiDir = [this] { return m_doc.prefs.AnimBiDir != 0; };
}

void MainWindow::ConnectPanels() {
  PanelServices& s = m_panels->Services();
  s.openColourPicker = [this](const tool_windows::ColourTarget& target) { m_picker->Open(target); };
  s.openShapeEditor = [this](int layer) { m_shapes->Open(layer); };
  s.choosePicture = [this](const QString& current) {
    return m_dialogs->PicturePath(this, current.isEmpty() ? m_context.settings.imageFolder : current);
  };
  s.viewZoom = [this] { return m_strip->Zoom(); };
  m_panels->Context().SetFonts(m_context.fontList);
  m_panels->SetOpen(PanelKind::kLayout, m_layout.openLayout != 0);
  m_panels->SetOpen(PanelKind::kColors, m_layout.openColors != 0);
  m_panels->SetOpen(PanelKind::kMask, m_layout.openMask != 0);
  m_panels->SetOpen(PanelKind::kLighting, m_layout.openLighting != 0);
}

// --- menus ------------------------------------------------------------------------------

void MainWindow::BuildMenus() {
  for (const QString& title : PopupTitles()) m_popups.push_back(menuBar()->addMenu(title));
  for (const MenuCommand& item : MenuCommands()) {
    QMenu* popup = m_popups[static_cast<size_t>(item.popup)];
    if (item.id == 0) {
      popup->addSeparator();
      continue;
    }
    QAction* action = popup->addAction(MenuLabel(item, QString::fromUtf8(item.text)));
    action->setShortcuts(item.shortcuts + item.extraShortcuts);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setData(item.id);
    const int id = item.id;
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    m_actions[id] = action;
  }
  UpdateMenuState();
}

// The layer list's context menu: the clipboard commands and the Layer menu's items (the
// same actions, so their texts, shortcuts and enabled state are the menu's).
void MainWindow::BuildLayerMenu() {
  m_layerMenu = new QMenu(this);
  m_layerMenu->setObjectName(QStringLiteral("LayerContextMenu"));
  for (int id : {kCmdCutLayer, kCmdCopyLayer, kCmdPasteNewLayer})
    if (QAction* a = Action(id)) m_layerMenu->addAction(a);
  m_layerMenu->addSeparator();
  m_layerMenu->addActions(m_popups[kPopupLayer]->actions());
  connect(m_layers->Rows(), &LayerRows::contextMenuAt, this, [this](QPoint global, int entry) {
    if (entry >= 0) core::SelectEntry(m_doc, entry);
    m_layerMenu->popup(global);
  });
}

void MainWindow::ApplyMenuTexts() {
  for (const MenuTextEntry& m : MenuTextTable()) {
    const QString text = m_context.language.MenuText(QString::fromLatin1(m.key));
    if (text.isEmpty()) continue;
    if (m.commandId == 0) {
      if (m.popup >= 0 && m.popup < static_cast<int>(m_popups.size()))
        m_popups[static_cast<size_t>(m.popup)]->setTitle(text);
    } else if (QAction* a = Action(m.commandId)) {
      const MenuCommand* row = FindMenuCommand(m.commandId);
      a->setText(row != nullptr ? MenuLabel(*row, text) : text);
    }
  }
}

void MainWindow::RefreshRecentMenu() {
  for (int i = 0; i < kRecentShown; ++i) {
    QAction* a = Action(kCmdRecentFirst + i);
    const QString text = m_recent.MenuText(i);
    a->setText(text);
    a->setVisible(!text.isEmpty());
  }
}

void MainWindow::UpdateMenuState() {
  const bool layer = m_doc.currentLayer >= 1 && m_doc.currentLayer <= m_doc.LayerCount();
  for (const MenuCommand& c : MenuCommands()) {
    QAction* action = Action(c.id);
    if (action == nullptr) continue;
    action->setEnabled((!c.needsLayer || layer) && (c.enabled == nullptr || c.enabled(*this)));
  }
}

QAction* MainWindow::Action(int command) const {
  const auto it = m_actions.find(command);
  return it == m_actions.end() ? nullptr : it->second;
}

QMenu* MainWindow::Popup(int index) const {
  return index >= 0 && index < static_cast<int>(m_popups.size()) ? m_popups[static_cast<size_t>(index)]
                                                                 : nullptr;
}

void MainWindow::SetPluginMenu(const std::vector<plugin_host::PluginMenuItem>& items,
                               std::function<void(int)> launch) {
  m_pluginLaunch = std::move(launch);
  QMenu* popup = m_popups[kPopupPlugins];
  popup->clear();
  for (const plugin_host::PluginMenuItem& item : items) {
    if (item.separator) {
      popup->addSeparator();
      continue;
    }
    QAction* action = popup->addAction(item.text);
    action->setData(item.command);
    const int command = item.command;
    connect(action, &QAction::triggered, this, [this, command] {
      if (m_pluginLaunch) m_pluginLaunch(command);
    });
  }
}

void MainWindow::SetCurveEditor(std::function<bool(int curve)> edit) {
  m_curveEditor = std::move(edit);
  UpdateMenuState();
}

// --- commands ---------------------------------------------------------------------------

QString MainWindow::Message(const char* key, const char* fallback) const {
  return m_doc.MessageText(QString::fromLatin1(key), QString::fromLatin1(fallback));
}

void MainWindow::RunCommand(int command) {
  const MenuCommand* c = FindMenuCommand(command);
  if (c == nullptr || c->run == nullptr) return;
  c->run(*this, command);
}

void MainWindow::NewCommand() {
  if (!SettleUnsavedChanges().goOn) return;
  if (core::NewDocument(m_doc, false)) AfterDocumentReplaced();
}

UnsavedOutcome MainWindow::SettleUnsavedChanges() {
  return app::SettleUnsavedChanges(m_doc, m_prompt, [this] { return SaveForQuestion(); });
}

// Save from the question: Save As for a design without a name; true once it is saved.
bool MainWindow::SaveForQuestion() {
  if (!m_doc.filePath.isEmpty()) return SaveTo(m_doc.filePath, true, false);
  const QString path = m_dialogs->SaveDocumentPath(this, m_documentFolder);
  return !path.isEmpty() && SaveTo(path, true, true);
}

void MainWindow::RenameCommand() {
  if (const core::Layer* layer = m_doc.CurrentLayer()) {
    if (const std::optional<QString> name = m_dialogs->LayerName(this, layer->Name))
      core::RenameLayer(m_doc, *name);
  }
}

// The curve edits render every layer again and tell the views (kCurves).
void MainWindow::CurveCommand(int curve) {
  if (m_curveEditor) m_curveEditor(curve);
}

void MainWindow::OpenRecent(int index) {
  const QString path = m_recent.At(index);
  if (!path.isEmpty()) OpenPath(path);
  RequestRender();
}

void MainWindow::AboutCommand() {
  m_dialogs->About(this, QStringLiteral("Pivarel Version %1").arg(VersionText()));
}

void MainWindow::OpenCommand() {
  QString path = m_context.startup.documentPath;
  const bool startup = !path.isEmpty();
  if (startup) {
    m_context.startup.documentPath.clear();
  } else {
    path = m_dialogs->OpenDocumentPath(this, m_documentFolder);
    if (path.isEmpty()) return;
  }
  const bool opened = OpenPath(path, true, true);
  if (startup && opened && m_context.startup.styleIndex > 0) {
    core::SelectStyle(m_doc, m_context.startup.styleIndex);
  }
}

bool MainWindow::OpenPath(const QString& path, bool askIfModified, bool addToRecent) {
  if (askIfModified && !SettleUnsavedChanges().goOn) return false;
  const storage::OpenResult r = storage::OpenDocument(m_doc, path, false, m_context.folders);
  // A refused or cancelled open leaves everything as it was, the recent list too.
  if (r != storage::OpenResult::Opened) return false;
  if (addToRecent) {
    m_recent.Add(path);
    RefreshRecentMenu();
  }
  m_documentFolder = QFileInfo(path).absolutePath();
  AfterDocumentReplaced();
  return true;
}

bool MainWindow::OpenRecovered(const QString& copy, const QString& originalPath) {
  if (!OpenPath(copy, true, false)) return false;
  {
    core::EditGuard recovered(m_doc);
    m_doc.filePath = originalPath;
    recovered.SetModified();
    recovered.Post(core::Change::Of(core::ChangeKind::kTitle));
  }
  m_documentFolder =
      originalPath.isEmpty() ? m_context.settings.dataFolder : QFileInfo(originalPath).absolutePath();
  return true;
}

// A template opens as a new design: unnamed (the first Save asks for a name), not
// modified, and the dialogs keep their folder.
void MainWindow::NewFromTemplateCommand() {
  QString error;
  const std::vector<storage::TemplateEntry> templates =
      storage::ReadTemplateIndex(storage::FindTemplateFolder(), &error);
  if (templates.empty()) {
    m_prompt.Message(error);
    return;
  }
  const QString path = m_dialogs->TemplatePath(this, templates, m_context.textures);
  if (path.isEmpty()) return;
  if (!SettleUnsavedChanges().goOn) return;
  if (storage::OpenDocument(m_doc, path, false, m_context.folders) != storage::OpenResult::Opened) return;
  {
    core::EditGuard unnamed(m_doc);
    m_doc.filePath.clear();
    unnamed.Post(core::Change::Of(core::ChangeKind::kTitle));
  }
  m_doc.SetModified(false);
  AfterDocumentReplaced();
}

// The views reloaded from the replacement's change events; what they do not show: the
// shape editor closes, the test position and the palette come from the new design.
void MainWindow::AfterDocumentReplaced() {
  ++m_documentSerial;
  m_shapes->hide();
  m_strip->SetTestPos(m_doc.TestPos);
  m_picker->ReloadPalette();
  RerenderAll(true);
}

void MainWindow::SaveCommand() {
  if (m_doc.filePath.isEmpty()) {
    SaveAsCommand();
    return;
  }
  SaveTo(m_doc.filePath, false, false);
}

void MainWindow::SaveAsCommand() {
  const QString path = m_dialogs->SaveDocumentPath(this, m_documentFolder);
  if (path.isEmpty()) return;
  SaveTo(path, false, true);
}

std::shared_ptr<core::Document> MainWindow::CopyForJob() {
  return core::CloneForWorker(m_doc);
}

void MainWindow::AfterBoxes(std::function<void()> done) {
  if (done) m_windowPrompt.WhenClosed(std::move(done));
}

bool MainWindow::SaveTo(const QString& path, bool wait, bool addToRecent, std::function<void()> done) {
  if (!path.endsWith(QStringLiteral(".pvrl"), Qt::CaseInsensitive) &&
      !m_prompt.Question(QStringLiteral("Not .pvrl file. Are you sure?"))) {
    AfterBoxes(std::move(done));
    return false;
  }
  if (storage::CheckOutputTarget(path) != storage::FileStatus::Ok) {
    m_prompt.Message(storage::NotRegularFileMessage(QDir::toNativeSeparators(path)));
    AfterBoxes(std::move(done));
    return false;
  }
  if (m_jobs->Busy()) m_jobs->Wait();
  std::shared_ptr<core::Document> copy;
  try {
    copy = CopyForJob();
  } catch (const std::bad_alloc&) {
    m_prompt.Message(QStringLiteral("File Open Error"));
    AfterBoxes(std::move(done));
    return false;
  }
  copy->prompt = &m_savePrompt;
  const uint64_t modifications = m_doc.Modifications();
  const uint64_t serial = m_documentSerial;
  const storage::Folders folders = m_context.folders;
  auto saved = std::make_shared<bool>(false);
  m_jobs->Start(
      QStringLiteral("Saving %1").arg(QFileInfo(path).fileName()),
      [copy, path, folders](JobProgress& progress) { return SaveCopy(*copy, path, folders, &progress); },
      [this, path, modifications, serial, addToRecent, saved, done](JobOutcome outcome) {
        m_lastOutcome = outcome;
        if (outcome == JobOutcome::kDone) {
          *saved = true;
          // The design saved is the one that was copied: a design opened meanwhile keeps
          // its own name, and edits made meanwhile keep the modified mark.
          if (serial == m_documentSerial) {
            m_doc.filePath = path;
            if (m_doc.Modifications() == modifications) m_doc.SetModified(false);
            m_documentFolder = QFileInfo(path).absolutePath();
          }
          if (addToRecent) {
            m_recent.Add(path);
            RefreshRecentMenu();
          }
          RebuildTitle();
        }
        AfterBoxes(done);
      });
  if (!wait) return true;
  m_jobs->Wait();
  return *saved;
}

void MainWindow::ExportCommand() {
  // The design's folder and name the first time (my_dial.png), then the last folder.
  const QFileInfo design(m_doc.filePath);
  const QString folder = !m_exportFolder.isEmpty()   ? m_exportFolder
                         : !m_doc.filePath.isEmpty() ? design.absolutePath()
                                                     : m_context.settings.exportFolder;
  const QString name =
      m_doc.filePath.isEmpty() ? QString() : design.completeBaseName() + QStringLiteral(".png");
  const std::optional<ExportChoice> choice =
      m_dialogs->ExportPath(this, name.isEmpty() ? folder : QDir(folder).filePath(name), m_exportFilter);
  if (!choice || choice->path.isEmpty()) return;
  m_exportFilter = choice->filter;
  m_exportFolder = QFileInfo(choice->path).absolutePath();
  QString forced;
  const exports::TypeChoice type = exports::DialogExportType(choice->filter, choice->path, &forced);
  if (!type.type) {
    m_prompt.Message(type.message);
    return;
  }
  StartExport(choice->path, forced, false);
}

bool MainWindow::StartExport(const QString& path, const QString& forcedType, bool wait,
                             std::function<void()> done) {
  const exports::TypeChoice type = exports::ChooseImageFileType(path, forcedType);
  if (!type.type) {
    m_prompt.Message(type.message);
    AfterBoxes(std::move(done));
    return false;
  }
  if (m_doc.prefs.ImageType == 2 && !exports::SupportsAnimation(*type.type)) {
    m_prompt.Message(Message("AnimNotSupport", "Only .gif/.png support Animation"));
    AfterBoxes(std::move(done));
    return false;
  }
  if (m_jobs->Busy()) m_jobs->Wait();
  std::shared_ptr<core::Document> copy;
  try {
    copy = CopyForJob();
  } catch (const std::bad_alloc&) {
    m_prompt.Message(QStringLiteral("Export failed: the design could not be copied."));
    AfterBoxes(std::move(done));
    return false;
  }
  copy->prompt = &m_prompt;
  auto written = std::make_shared<bool>(false);
  m_jobs->Start(
      QStringLiteral("Export Image %1").arg(QFileInfo(path).fileName()),
      [copy, path, forcedType](JobProgress& progress) {
        return ExportCopy(*copy, path, forcedType, &progress);
      },
      [this, path, written, done](JobOutcome outcome) {
        m_lastOutcome = outcome;
        *written = outcome == JobOutcome::kDone;
        if (outcome == JobOutcome::kFailed) {
          m_prompt.Message(QStringLiteral("Can't write [%1]").arg(QDir::toNativeSeparators(path)));
        } else if (outcome == JobOutcome::kCancelled) {
          m_prompt.Message(QStringLiteral("Export cancelled: no file was written."));
        }
        RequestRender();
        AfterBoxes(done);
      });
  if (!wait) return true;
  m_jobs->Wait();
  return *written;
}

void MainWindow::OptionCommand() {
  PreferencesDialog dialog(m_context.settings, m_context.settingsFile, *m_dialogs, m_prompt, this);
  const plugin_host::InterpreterTable before = m_context.settings.interpreters;
  if (dialog.exec() != QDialog::Accepted) {
    // A command chosen with "Set..." is kept even when the dialog is cancelled: the
    // plug-in launcher runs it too.
    const auto& now = m_context.settings.interpreters;
    for (size_t i = 0; i < now.size(); ++i)
      if (now[i].command != before[i].command) {
        emit interpretersChanged(now);
        break;
      }
    return;
  }
  m_documentFolder = m_context.settings.dataFolder;
  // The folders take effect at once in the dialogs that start in them.
  m_shapes->SetShapeFolder(m_context.settings.shapeFolder);
  m_picker->SetPaletteFolder(m_context.settings.dataFolder);
  emit interpretersChanged(m_context.settings.interpreters);
}

void MainWindow::HelpCommand() {
  const QString index = storage::FindHelpIndex();
  if (index.isEmpty()) {
    m_prompt.Message(QStringLiteral("Help Not Found."));
    return;
  }
  if (!m_dialogs->OpenUrl(QUrl::fromLocalFile(index))) {
    // No help viewer: say where the help is, so it can be opened by hand.
    m_prompt.Message(QStringLiteral("No program to show the help was found. The help is at %1")
                         .arg(QDir::toNativeSeparators(index)));
  }
}

// --- ControlHost -------------------------------------------------------------------------

void MainWindow::SelectEntry(int entry) {
  core::SelectEntry(m_doc, entry);
}

// The caption is the protocol's reply slot; the visible title stays the document's while
// a plug-in's requests write replies into it.
void MainWindow::SetCaption(const QString& text) {
  m_caption = text;
}

void MainWindow::RebuildTitle() {
  const QString title = plugin_host::DocumentTitle(m_doc);
  m_caption = title;
  setWindowTitle(title);
}

void MainWindow::RerenderAll(bool primitivesToo) {
  m_renderer->RerenderAll(primitivesToo);
}

void MainWindow::OpenFile(const QString& path) {
  OpenPath(path, false);
}

// A request waits for its file: at once here without `done`, else through `done` while
// other requests go on.
void MainWindow::SaveFile(const QString& path, std::function<void()> done) {
  const bool wait = !done;
  SaveTo(path, wait, false, std::move(done));
}

void MainWindow::ExportImage(const QString& path, std::function<void()> done) {
  const bool wait = !done;
  StartExport(path, QString(), wait, std::move(done));
}

// --- notifications ----------------------------------------------------------------------

void MainWindow::RequestRender() {
  m_renderer->RequestRender();
}

void MainWindow::OnChange(const core::Change& change) {
  using K = core::ChangeKind;
  switch (change.kind) {
    case K::kTitle:
    case K::kModified:
      RebuildTitle();
      break;
    case K::kSelection:
      UpdateMenuState();
      // The renderer keeps what an edit of the selected layer needs: it builds that
      // again for the new selection while the user looks at its panels.
      m_renderer->RequestRender();
      break;
    case K::kLayerArray:  // new layers need their buffers
    case K::kStyles:      // the output size is the current style's
    case K::kPrefs:
      m_strip->Canvas()->update();
      RerenderAll(false);
      break;
    default:
      break;
  }
}

void MainWindow::RendererBusy(bool busy) {
  m_strip->SetBusy(busy);
}

void MainWindow::FramePublished(const std::shared_ptr<const render::PublishedFrame>& frame) {
  m_strip->SetFrame(frame);
}

// --- layer list -------------------------------------------------------------------------

void MainWindow::OnGesture(int kind, int entry, int to) {
  switch (kind) {
    case LayerListGesture::kSelect:
      core::SelectEntry(m_doc, entry);
      break;
    case LayerListGesture::kToggleVisible:
      core::ToggleVisibleAt(m_doc, entry);
      break;
    case LayerListGesture::kToggleSolo:
      core::ToggleSoloAt(m_doc, entry);
      break;
    case LayerListGesture::kMove:
      core::MoveLayer(m_doc, entry, to);
      break;
    default:
      break;
  }
}

void MainWindow::CycleEntry(int step) {
  core::StepSelection(m_doc, step);
}

bool MainWindow::OpenDropped(const QStringList& paths) {
  if (paths.isEmpty()) return false;
  const QString& first = paths.first();
  if (!first.endsWith(QStringLiteral(".pvrl"), Qt::CaseInsensitive)) return false;
  const bool opened = OpenPath(first, true, true);
  RequestRender();
  return opened;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) paths.append(url.toLocalFile());
  event->acceptProposedAction();
  // Opening asks questions: leave the drag and drop first.
  QTimer::singleShot(0, this, [this, paths] { OpenDropped(paths); });
}

// The main window and its tool windows (the colour picker, the shape editor, the curve
// editor), not other programs' dialogs or the message boxes.
bool MainWindow::OwnsWindowOf(const QWidget* widget) const {
  if (widget == nullptr) return false;
  const QWidget* w = widget->window();
  return w == this || (w->parentWidget() == this && (w->windowFlags() & Qt::Tool) == Qt::Tool) ||
         qobject_cast<const tool_windows::CurveEditorDialog*>(w) != nullptr;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (tab && (key->modifiers() & Qt::ControlModifier) && OwnsWindowOf(widget)) {
      const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      CycleEntry(back ? -1 : 1);
      return true;
    }
  }
  if (event->type() == QEvent::ShortcutOverride) {
    // In the panels' text and number fields Ctrl+Z and Ctrl+Y undo and redo the design
    // (what the field committed), not the field's own typing.
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool undoKey =
        ((key->key() == Qt::Key_Z || key->key() == Qt::Key_Y) && mods == Qt::ControlModifier) ||
        (key->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier));
    if (undoKey && widget != nullptr && m_panels->isAncestorOf(widget)) {
      event->ignore();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// --- layout and closing -------------------------------------------------------------------

void MainWindow::ApplySplitter() {
  const int total = m_splitter->width() > 200 ? m_splitter->width() : m_layout.sep2 + 100;
  const int first = std::max(40, m_layout.sep1);
  int second = std::max(40, m_layout.sep2 - first - kSplitterHandle);
  // The views keep room for their bar: the panels give it up, the layer list keeps Sep1.
  const int viewsMin = std::max(40, m_strip->minimumSizeHint().width());
  const int shortBy = viewsMin - (total - first - second - 2 * kSplitterHandle);
  if (shortBy > 0) second = std::max(40, second - shortBy);
  const int views = std::max(40, total - first - second - 2 * kSplitterHandle);
  m_splitter->setSizes({first, second, views});
  if (m_layout.sep3 > 0 && m_strip->Choice() == ViewChoice::kBoth) {
    const int strip = std::min(m_layout.sep3, views - 80);
    m_strip->ViewSplitter()->setSizes({strip, std::max(80, views - strip)});
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!m_splitterApplied) {
    m_splitterApplied = true;
    ApplySplitter();
  }
}

// Until the user drags a splitter, the saved positions hold whatever size the window
// takes (maximised, fitted to the screen).
void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!m_splitterApplied || m_splitterDragged) return;
  QTimer::singleShot(0, this, [this] {
    if (m_splitterDragged) return;
    ApplySplitter();
    m_panels->FitWidth();
  });
}

WindowState MainWindow::CurrentState() const {
  if (isMinimized()) return WindowState::kMinimised;
  if (isMaximized()) return WindowState::kMaximised;
  return WindowState::kNormal;
}

WindowLayout MainWindow::CurrentLayout() const {
  WindowLayout l = m_layout;
  l.openLayout = m_panels->IsOpen(PanelKind::kLayout) ? 1 : 0;
  l.openColors = m_panels->IsOpen(PanelKind::kColors) ? 1 : 0;
  l.openMask = m_panels->IsOpen(PanelKind::kMask) ? 1 : 0;
  l.openLighting = m_panels->IsOpen(PanelKind::kLighting) ? 1 : 0;
  l.colorSaved = m_picker->Position().has_value();
  if (const std::optional<QPoint> at = m_picker->Position()) {
    l.colorX = at->x();
    l.colorY = at->y();
  }
  if (const std::optional<QPoint> at = m_shapes->Position()) {
    l.shapeSaved = true;
    l.shapeX = at->x();
    l.shapeY = at->y();
  }
  if (const std::optional<QPoint> at = m_curvePlace.Kept()) {
    l.curveSaved = true;
    l.curveX = at->x();
    l.curveY = at->y();
  }
  l.view = static_cast<int>(m_strip->Choice());
  l.frameZoom = static_cast<int>(m_frameView->Zoom());
  if (m_strip->Choice() == ViewChoice::kBoth) l.sep3 = m_strip->ViewSplitter()->sizes().value(0);
  if (CurrentState() == WindowState::kNormal) {
    const QRect g = geometry();
    l.x = g.x();
    l.y = g.y();
    l.width = g.width();
    l.height = g.height();
  }
  const QList<int> sizes = m_splitter->sizes();
  if (sizes.size() >= 2 && sizes[0] > 0) {
    l.sep1 = sizes[0];
    l.sep2 = sizes[0] + kSplitterHandle + sizes[1];
  }
  return l;
}

void MainWindow::Shutdown() {
  if (m_shutDown) return;
  m_shutDown = true;
  m_renderer->StopThread();
  const core::DocumentLock lock(m_doc);
  SettingsStore store;
  store.Load(m_context.settingsFile);
  WriteWindowKeys(store, CurrentLayout(), CurrentState());
  WriteRecentKeys(store, m_recent.Stored());
  store.Save(m_context.settingsFile);
}

void MainWindow::Quit(bool discardChanges) {
  m_discardOnClose = discardChanges;
  QTimer::singleShot(0, this, [this] { RunCommand(kCmdExit); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  const bool discard = std::exchange(m_discardOnClose, false);
  if (m_shutDown) {
    event->accept();
    return;
  }
  if (m_closing) {
    event->ignore();
    return;
  }
  m_closing = true;
  // A save or an export that is running finishes first (its dialog offers Cancel).
  m_jobs->Wait();
  const bool close = discard || SettleUnsavedChanges().goOn;
  m_closing = false;
  if (!close) {
    event->ignore();
    return;
  }
  Shutdown();
  event->accept();
}

}  // namespace app
