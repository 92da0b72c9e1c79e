#pragma once
// The editor's main window: the menus and their commands, the style tabs, the layer
// list, the parameter panels and the strip view, the colour picker and the shape editor,
// the title, dropped files, Ctrl+Tab through the layer list, closing and the settings
// written when the window goes away.
//
// Threading: the window and the document belong to the user-interface thread, the only
// thread that edits the document. The render thread and the export and save workers
// reach the window only through its queue (notifications, messages, published frames);
// the window never waits for a render pass.
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/command_line.h"
#include "app/dialogs.h"
#include "app/document_jobs.h"
#include "app/editor_settings.h"
#include "app/language_table.h"
#include "app/menu_commands.h"
#include "app/recent_list.h"
#include "app/system_clipboard.h"
#include "app/tool_windows/window_placement.h"
#include "app/unsaved_changes.h"
#include "app/window_prompt.h"
#include "core/change_events.h"
#include "core/edit_scope.h"
#include "core/notifier.h"
#include "core/queued_messages.h"
#include "core/texture_entry.h"
#include "plugin_host/control_host.h"
#include "plugin_host/plugin_scan.h"
#include "render/effects/queued_render_observer.h"
#include "render/effects/renderer.h"
#include "storage/folders.h"

class QAction;
class QMenu;
class QSplitter;

namespace core {
class Document;
}

namespace tool_windows {
class ColourPicker;
class ShapeEditor;
}  // namespace tool_windows

namespace app {

class FrameView;
class JobRunner;
class LayerListPanel;
class PanelArea;
class StripView;
class StyleTabs;

// What the window is made with; RunEditor fills it at start-up, tests fill it themselves.
struct EditorContext {
  storage::Folders folders;
  QString settingsFile;  // Pivarel.ini
  EditorSettings settings;
  LanguageTable language;
  StartupArgs startup;
  std::shared_ptr<const core::TextureList> textures;
  QStringList fontList;
  Dialogs* dialogs = nullptr;      // null: the real dialogs
  core::Prompt* prompt = nullptr;  // null: message boxes
  // Runs once the event loop runs, before the design of the command line is opened (the
  // offer of recovery copies).
  std::function<void()> atStart;
};

class MainWindow : public QMainWindow,
                   public plugin_host::ControlHost,
                   private core::Notifier,
                   private render::RenderObserver {
  Q_OBJECT

 public:
  // doc: the document the window edits (kept by the caller, outliving the window); it is
  // made a new design, with three layers.
  MainWindow(EditorContext& context, core::Document& doc, QWidget* parent = nullptr);
  ~MainWindow() override;

  // --- ControlHost: what the control protocol and the plug-in runs call --------------
  core::Document& Doc() override { return m_doc; }
  // The caption: the window title, also the protocol's reply slot.
  QString Caption() const override { return m_caption; }
  void SetCaption(const QString& text) override;
  void RebuildTitle() override;
  // Open, save and export with the editor's questions and messages, without a file
  // dialog and without touching the recent list; each returns when done (a save or an
  // export runs beside the window with its progress dialog). Open does not ask about
  // unsaved changes.
  void OpenFile(const QString& path) override;
  void SaveFile(const QString& path, std::function<void()> done) override;
  void ExportImage(const QString& path, std::function<void()> done) override;
  // The same, returning once the file is written (or was not).
  void SaveFile(const QString& path) { SaveFile(path, {}); }
  void ExportImage(const QString& path) { ExportImage(path, {}); }
  // Opens a recovery copy as the design it stands for: modified, under originalPath (empty:
  // unnamed), the dialogs starting in that file's folder, the recent list untouched.
  // False when the copy could not be opened (the current design stays).
  bool OpenRecovered(const QString& copy, const QString& originalPath);
  // Closes the window as File, Exit does, once the request has been answered.
  void Quit(bool discardChanges) override;

  // Selects an entry as a click in the layer list does (core::SelectEntry).
  void SelectEntry(int entry);
  // Buffers set up again; with primitivesToo every layer rendered again; renderer woken.
  void RerenderAll(bool primitivesToo);

  // --- hooks for the plug-in host and the curve editor --------------------------------
  // The Plugins popup from the plug-in list's menu; choosing an item calls
  // launch(command) with its command 10000 + i.
  void SetPluginMenu(const std::vector<plugin_host::PluginMenuItem>& items, std::function<void(int)> launch);
  // The curve editor dialog for user curve 1..4 (true on OK); the AnimCurve items stay
  // disabled until it is set.
  void SetCurveEditor(std::function<bool(int curve)> edit);

  // --- commands -----------------------------------------------------------------------
  // Runs a menu command as its item does (its row in menu_commands.h).
  void RunCommand(int command);
  QAction* Action(int command) const;
  QMenu* Popup(int index) const;

  // Opens a dropped file: only the first one counts, and only a ".pvrl" (any case).
  bool OpenDropped(const QStringList& paths);
  // Ctrl+Tab (+1) and Ctrl+Shift+Tab (-1): the next or previous entry, wrapping.
  void CycleEntry(int step);

  // The question before the design is closed, replaced by New or opened over: Save,
  // Discard or Cancel (see unsaved_changes.h).
  UnsavedOutcome SettleUnsavedChanges();
  // The layer list's context menu for the entry under the pointer (selected first).
  QMenu* LayerMenu() const { return m_layerMenu; }

  // --- parts (for tests and the panels) -------------------------------------------
  LayerListPanel* LayerList() { return m_layers; }
  StripView* Strip() { return m_strip; }
  FrameView* Frames() { return m_frameView; }
  PanelArea* Panels() { return m_panels; }
  StyleTabs* Styles() { return m_styles; }
  tool_windows::ColourPicker* Picker() { return m_picker; }
  tool_windows::ShapeEditor* Shapes() { return m_shapes; }
  JobRunner& Jobs() { return *m_jobs; }
  render::Renderer& Renderer() { return *m_renderer; }
  const RecentList& Recent() const { return m_recent; }
  // The outcome of the last export or save that finished.
  JobOutcome LastJobOutcome() const { return m_lastOutcome; }

  // The layout that the window would write now, and its state.
  WindowLayout CurrentLayout() const;
  WindowState CurrentState() const;
  // The destroy step, once: stops the render thread (holding no lock), then under the
  // document lock writes the window layout by state and the recent list.
  void Shutdown();

 signals:
  // The preferences dialog stored new interpreter rows.
  void interpretersChanged(const plugin_host::InterpreterTable& rows);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // core::Notifier, on the user-interface thread (the queue brings other threads' calls).
  void RequestRender() override;
  void RendererBusy(bool busy) override;
  // What the window itself shows of the document's changes: the title, the menus'
  // enabled state, the renderer's buffers, the strip view's background.
  void OnChange(const core::Change& change);
  // render::RenderObserver, on the user-interface thread through the queue.
  void FramePublished(const std::shared_ptr<const render::PublishedFrame>& frame) override;

  void BuildMenus();
  void ApplyMenuTexts();
  void RefreshRecentMenu();
  void UpdateMenuState();
  void ApplySplitter();
  void OnGesture(int kind, int entry, int to);
  void ConnectPanels();
  void ConnectStrip();
  void BuildLayerMenu();
  bool SaveForQuestion();
  bool OwnsWindowOf(const QWidget* widget) const;

  // The command table's handlers reach the commands below.
  friend const std::vector<MenuCommand>& MenuCommands();
  void NewCommand();
  void RenameCommand();
  void CurveCommand(int curve);
  void OpenRecent(int index);
  void AboutCommand();
  void OpenCommand();
  bool OpenPath(const QString& path, bool askIfModified = true, bool addToRecent = false);
  void NewFromTemplateCommand();
  void AfterDocumentReplaced();
  void SaveCommand();
  void SaveAsCommand();
  // A save of a copy of the design on a worker; with `wait` it returns once the file is
  // written (true) or not. `done`, when given, is called once it has ended and the boxes
  // it showed are closed (also when it never started).
  bool SaveTo(const QString& path, bool wait, bool addToRecent, std::function<void()> done = {});
  void ExportCommand();
  bool StartExport(const QString& path, const QString& forcedType, bool wait,
                   std::function<void()> done = {});
  std::shared_ptr<core::Document> CopyForJob();
  // Calls `done` (when given) once no message box of the window is open.
  void AfterBoxes(std::function<void()> done);
  void OptionCommand();
  void HelpCommand();
  QString Message(const char* key, const char* fallback) const;

  EditorContext& m_context;
  core::Document& m_doc;
  std::unique_ptr<QtDialogs> m_ownDialogs;
  Dialogs* m_dialogs;
  core::OwnerThreadQueue m_queue;
  WindowPrompt m_windowPrompt;
  core::QueuedPrompt m_prompt;
  // For a save on a worker: the extension question was asked here before it started.
  class ConfirmedPrompt : public core::Prompt {
   public:
    explicit ConfirmedPrompt(core::Prompt& messages) : m_messages(messages) {}
    void Message(const QString& text) override { m_messages.Message(text); }
    bool Question(const QString&) override { return true; }

   private:
    core::Prompt& m_messages;
  } m_savePrompt;
  core::QueuedNotifier m_notifier;
  SystemClipboard m_clipboard;
  render::QueuedRenderObserver m_observer;
  std::unique_ptr<render::Renderer> m_renderer;  // after the observer: stops first

  QString m_caption;
  QString m_documentFolder;  // where the open and save dialogs start
  RecentList m_recent;
  WindowLayout m_layout;
  int m_exportFilter = 1;
  uint64_t m_documentSerial = 0;  // raised when open or New replaces the design
  JobOutcome m_lastOutcome = JobOutcome::kDone;
  bool m_closing = false;
  bool m_shutDown = false;
  bool m_discardOnClose = false;  // a Quit request closes without the question
  bool m_splitterApplied = false;
  bool m_splitterDragged = false;
  std::function<bool(int)> m_curveEditor;
  std::function<void(int)> m_pluginLaunch;

  std::map<int, QAction*> m_actions;
  std::vector<QMenu*> m_popups;
  QMenu* m_layerMenu = nullptr;
  FrameView* m_frameView = nullptr;
  tool_windows::RememberedPlace m_curvePlace;
  QString m_exportFolder;  // where the export dialog starts once an export was chosen
  QSplitter* m_splitter = nullptr;
  StyleTabs* m_styles = nullptr;
  LayerListPanel* m_layers = nullptr;
  StripView* m_strip = nullptr;
  PanelArea* m_panels = nullptr;
  JobRunner* m_jobs = nullptr;
  tool_windows::ColourPicker* m_picker = nullptr;
  tool_windows::ShapeEditor* m_shapes = nullptr;
  // A Shift-drag of the test mode's background picture: one undo step.
  std::optional<core::EditScope> m_backgroundDrag;
  core::Subscription m_changes;
};

}  // namespace app
