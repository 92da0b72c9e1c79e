#include "app/menu_commands.h"

namespace app {

const std::vector<QString>& PopupTitles() {
  static const std::vector<QString> titles = {
      QStringLiteral("&File"),      QStringLiteral("&Edit"),    QStringLiteral("&Layer"),
      QStringLiteral("&AnimCurve"), QStringLiteral("&Plugins"), QStringLiteral("&Help"),
  };
  return titles;
}

const std::vector<MenuItem>& MenuItems() {
  using K = QKeySequence;
  static const std::vector<MenuItem> items = {
      {kPopupFile, kCmdNew, "&New\tCtrl+N", {K(Qt::CTRL | Qt::Key_N)}},
      {kPopupFile, kCmdNewFromTemplate, "New from &Template...", {}},
      {kPopupFile, 0, "", {}},
      {kPopupFile, kCmdExport, "&ExportImage...", {}},
      {kPopupFile, 0, "", {}},
      {kPopupFile, kCmdOpen, "&Open...\tCtrl+O", {K(Qt::CTRL | Qt::Key_O)}},
      {kPopupFile, kCmdSave, "&Save\tCtrl+S", {K(Qt::CTRL | Qt::Key_S)}},
      {kPopupFile, kCmdSaveAs, "SaveAs...\t", {}},
      {kPopupFile, 0, "", {}},
      {kPopupFile, kCmdOption, "Option...", {}},
      {kPopupFile, 0, "", {}},
      {kPopupFile, kCmdRecentFirst + 0, "", {}},
      {kPopupFile, kCmdRecentFirst + 1, "", {}},
      {kPopupFile, kCmdRecentFirst + 2, "", {}},
      {kPopupFile, kCmdRecentFirst + 3, "", {}},
      {kPopupFile, kCmdRecentFirst + 4, "", {}},
      {kPopupFile, kCmdRecentFirst + 5, "", {}},
      {kPopupFile, kCmdRecentFirst + 6, "", {}},
      {kPopupFile, kCmdRecentFirst + 7, "", {}},
      {kPopupFile, 0, "", {}},
      {kPopupFile, kCmdExit, "E&xit", {}},
      {kPopupEdit, kCmdUndo, "&Undo\tCtrl+Z", {K(Qt::CTRL | Qt::Key_Z)}},
      {kPopupEdit, kCmdRedo, "&Redo\tCtrl+Y", {K(Qt::CTRL | Qt::Key_Y)}},
      {kPopupLayer, kCmdVisible, "&Visible", {}},
      {kPopupLayer, kCmdVisibleSolo, "Visible&Solo", {}},
      {kPopupLayer, kCmdRename, "&Rename...\tF2", {K(Qt::Key_F2)}},
      {kPopupLayer, 0, "", {}},
      {kPopupLayer, kCmdAddLayer, "Add New Layer", {}},
      {kPopupLayer, kCmdDuplicateLayer, "Duplicate Layer", {}},
      {kPopupLayer, kCmdDeleteLayer, "Delete Layer", {}},
      {kPopupLayer, 0, "", {}},
      {kPopupLayer, kCmdLayerUp, "&Up", {}},
      {kPopupLayer, kCmdLayerDown, "&Down", {}},
      {kPopupLayer, 0, "", {}},
      {kPopupLayer, kCmdCopyLayer, "Copy Layer", {}},
      {kPopupLayer, kCmdPasteLayer, "Paste Layer", {}},
      {kPopupLayer, kCmdPasteEffects, "Paste Effects", {}},
      {kPopupLayer, kCmdPastePrimitive, "Paste Primitive", {}},
      {kPopupLayer, kCmdPastePrimitiveColor, "Paste PrimitiveColor", {}},
      {kPopupCurve, kCmdCurve1, "Curve &1", {}},
      {kPopupCurve, kCmdCurve2, "Curve &2", {}},
      {kPopupCurve, kCmdCurve3, "Curve &3", {}},
      {kPopupCurve, kCmdCurve4, "Curve &4", {}},
      {kPopupHelp, kCmdHelp, "Show&Help\tF1", {K(Qt::Key_F1)}},
      {kPopupHelp, kCmdVersion, "&Version...", {K(Qt::ALT | Qt::Key_Slash), K(Qt::ALT | Qt::Key_Question)}},
  };
  return items;
}

bool NeedsSelectedLayer(int command) {
  switch (command) {
    case kCmdVisible:
    case kCmdRename:
    case kCmdDeleteLayer:
    case kCmdDuplicateLayer:
    case kCmdLayerUp:
    case kCmdLayerDown:
    case kCmdCopyLayer:
    case kCmdPasteLayer:
    case kCmdPasteEffects:
    case kCmdPastePrimitive:
    case kCmdPastePrimitiveColor:
      return true;
    default:
      return false;
  }
}

}  // namespace app
