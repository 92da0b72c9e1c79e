#pragma once
// The main menu as one table: its popups and commands, each with its identifier, language
// key, text, shortcuts, enabled rule and handler. (The Plugins popup is made from the
// plug-in list.) The identifiers below name the commands that other code refers to.
#include <QKeySequence>
#include <QList>
#include <QString>
#include <vector>

namespace app {

enum Command : int {
  kCmdNew = 32841,
  kCmdNewFromTemplate = 32900,
  kCmdExport = 32843,
  kCmdOpen = 32871,
  kCmdSave = 32872,
  kCmdSaveAs = 32870,
  kCmdOption = 32840,
  kCmdRecentFirst = 32861,  // .. 32868
  kCmdExit = 32846,
  kCmdUndo = 32849,
  kCmdRedo = 32852,
  kCmdVisible = 32818,
  kCmdVisibleSolo = 32869,
  kCmdRename = 32814,
  kCmdAddLayer = 32836,
  kCmdDuplicateLayer = 32838,
  kCmdDeleteLayer = 32815,
  kCmdLayerUp = 32819,
  kCmdLayerDown = 32820,
  kCmdCopyLayer = 32827,
  kCmdPasteLayer = 32828,
  kCmdPasteEffects = 32834,
  kCmdPastePrimitive = 32833,
  kCmdPastePrimitiveColor = 32832,
  kCmdCutLayer = 32901,
  kCmdPasteNewLayer = 32902,
  kCmdCurve1 = 32858,  // Curve 1 and Curve 2 have their identifiers the other way round
  kCmdCurve2 = 32857,
  kCmdCurve3 = 32859,
  kCmdCurve4 = 32860,
  kCmdHelp = 32848,
  kCmdVersion = 32847,
  kCmdPluginFirst = 10000,  // .. 10063
};

enum Popup : int {
  kPopupFile = 0,
  kPopupEdit,
  kPopupLayer,
  kPopupCurve,
  kPopupPlugins,
  kPopupHelp,
  kPopupCount
};

class MainWindow;

// One menu command, declared once: the menu, its enabled state, RunCommand, the shortcuts
// and the language file's "Menu" keys all read this row.
struct MenuCommand {
  int popup;
  int id;                   // 0: a separator
  const char* languageKey;  // the key in the language file's "Menu" section, or null
  const char* text;         // "&New\tCtrl+N": the label, a tab, the shortcut as shown
  QList<QKeySequence> shortcuts;
  // Shortcuts beside those the text shows (the ones users know from other editors); the
  // menu shows them after the text's own (see MenuLabel).
  QList<QKeySequence> extraShortcuts;
  bool needsLayer = false;  // disabled while the document entry (0) is selected
  // Further enabled rule (null: always); the window asks it whenever it updates the menus.
  bool (*enabled)(const MainWindow& window) = nullptr;
  // What the command does; `id` is the row's own (one handler serves the recent items).
  void (*run)(MainWindow& window, int id) = nullptr;
};
// The rows of the table, for code that only shows them.
using MenuItem = MenuCommand;

// A popup of the menu bar: its title and its language key.
struct MenuPopup {
  const char* title;
  const char* languageKey;
};

// The popups in menu-bar order.
const std::vector<MenuPopup>& MenuPopups();
const std::vector<QString>& PopupTitles();
// Every command in menu order; the recent items (kCmdRecentFirst + 0..7) have empty texts
// (they show the recent list). The Plugins popup has no fixed items.
const std::vector<MenuCommand>& MenuCommands();
const std::vector<MenuCommand>& MenuItems();
// The row of a command; null for an identifier that has none.
const MenuCommand* FindMenuCommand(int id);

// The label a menu shows for the row: `text` (or the language file's text for it) with
// the extra shortcuts added after its own, "&Redo\tCtrl+Y, Ctrl+Shift+Z".
QString MenuLabel(const MenuCommand& command, const QString& text);

// Whether the command is disabled while the document entry (0) is selected.
bool NeedsSelectedLayer(int command);

}  // namespace app
