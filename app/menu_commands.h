#pragma once
// The main menu: its popups, items, command identifiers and shortcuts, and the Layer
// items that need a selected layer. (The Plugins popup is made from the plug-in list.)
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

struct MenuItem {
  int popup;
  int id;            // 0: a separator
  const char* text;  // "&New\tCtrl+N": the label, a tab, the shortcut as shown
  QList<QKeySequence> shortcuts;
};

// The popups' titles in menu-bar order.
const std::vector<QString>& PopupTitles();
// Every item in menu order; the recent items (kCmdRecentFirst + 0..7) have empty texts
// (they show the recent list). The Plugins popup has no fixed items.
const std::vector<MenuItem>& MenuItems();

// The Layer items disabled while the document entry (0) is selected: "&Visible",
// "&Rename...", "Delete Layer", "Duplicate Layer", "&Up", "&Down", "Copy Layer",
// "Paste Layer", "Paste Effects", "Paste Primitive" and "Paste PrimitiveColor".
bool NeedsSelectedLayer(int command);

}  // namespace app
