#include "app/menu_commands.h"

#include "app/main_window.h"
#include "core/document.h"
#include "core/edit_operations.h"
#include "core/undo_ring.h"

namespace app {

const std::vector<MenuPopup>& MenuPopups() {
  static const std::vector<MenuPopup> popups = {
      {"&File", "File"},           {"&Edit", "Edit"},       {"&Layer", "Layer"},
      {"&AnimCurve", "AnimCurve"}, {"&Plugins", "Plugins"}, {"&Help", "Help"},
  };
  return popups;
}

const std::vector<QString>& PopupTitles() {
  static const std::vector<QString> titles = [] {
    std::vector<QString> t;
    for (const MenuPopup& p : MenuPopups()) t.push_back(QString::fromUtf8(p.title));
    return t;
  }();
  return titles;
}

// The handlers reach the window's command functions; MainWindow names this function its
// friend.
const std::vector<MenuCommand>& MenuCommands() {
  using K = QKeySequence;
  using W = MainWindow;
  constexpr bool kLayer = true;
  const auto curves = [](const W& w) { return bool(w.m_curveEditor); };
  const auto curve = [](W& w, int id) {
    w.CurveCommand(id == kCmdCurve1 ? 1 : id == kCmdCurve2 ? 2 : id == kCmdCurve3 ? 3 : 4);
  };
  const auto recent = [](W& w, int id) { w.OpenRecent(id - kCmdRecentFirst); };
  const MenuCommand separatorFile{kPopupFile, 0, nullptr, "", {}};
  const MenuCommand separatorLayer{kPopupLayer, 0, nullptr, "", {}};
  static const std::vector<MenuCommand> rows = {
      {kPopupFile,
       kCmdNew,
       "File-New",
       "&New\tCtrl+N",
       {K(Qt::CTRL | Qt::Key_N)},
       false,
       nullptr,
       [](W& w, int) { w.NewCommand(); }},
      separatorFile,
      {kPopupFile,
       kCmdExport,
       "File-Export",
       "&ExportImage...",
       {},
       false,
       nullptr,
       [](W& w, int) { w.ExportCommand(); }},
      separatorFile,
      {kPopupFile,
       kCmdOpen,
       "File-Open",
       "&Open...\tCtrl+O",
       {K(Qt::CTRL | Qt::Key_O)},
       false,
       nullptr,
       [](W& w, int) { w.OpenCommand(); }},
      {kPopupFile,
       kCmdSave,
       "File-Save",
       "&Save\tCtrl+S",
       {K(Qt::CTRL | Qt::Key_S)},
       false,
       nullptr,
       [](W& w, int) { w.SaveCommand(); }},
      {kPopupFile,
       kCmdSaveAs,
       "File-SaveAs",
       "SaveAs...\t",
       {},
       false,
       nullptr,
       [](W& w, int) { w.SaveAsCommand(); }},
      separatorFile,
      {kPopupFile,
       kCmdOption,
       "File-Option",
       "Option...",
       {},
       false,
       nullptr,
       [](W& w, int) { w.OptionCommand(); }},
      separatorFile,
      {kPopupFile, kCmdRecentFirst + 0, nullptr, "", {}, false, nullptr, recent},
      {kPopupFile, kCmdRecentFirst + 1, nullptr, "", {}, false, nullptr, recent},
      {kPopupFile, kCmdRecentFirst + 2, nullptr, "", {}, false, nullptr, recent},
      {kPopupFile, kCmdRecentFirst + 3, nullptr, "", {}, false, nullptr, recent},
      {kPopupFile, kCmdRecentFirst + 4, nullptr, "", {}, false, nullptr, recent},
      {kPopupFile, kCmdRecentFirst + 5, nullptr, "", {}, false, nullptr, recent},
      {kPopupFile, kCmdRecentFirst + 6, nullptr, "", {}, false, nullptr, recent},
      {kPopupFile, kCmdRecentFirst + 7, nullptr, "", {}, false, nullptr, recent},
      separatorFile,
      {kPopupFile, kCmdExit, "File-Exit", "E&xit", {}, false, nullptr, [](W& w, int) { w.close(); }},
      {kPopupEdit,
       kCmdUndo,
       "Edit-Undo",
       "&Undo\tCtrl+Z",
       {K(Qt::CTRL | Qt::Key_Z)},
       false,
       nullptr,
       [](W& w, int) { w.m_doc.Undo().Undo(w.m_doc); }},
      {kPopupEdit,
       kCmdRedo,
       "Edit-Redo",
       "&Redo\tCtrl+Y",
       {K(Qt::CTRL | Qt::Key_Y)},
       false,
       nullptr,
       [](W& w, int) { w.m_doc.Undo().Redo(w.m_doc); }},
      {kPopupLayer,
       kCmdVisible,
       "Layer-Visible",
       "&Visible",
       {},
       kLayer,
       nullptr,
       [](W& w, int) { core::ToggleVisible(w.m_doc); }},
      {kPopupLayer,
       kCmdVisibleSolo,
       "Layer-VisibleSolo",
       "Visible&Solo",
       {},
       false,
       nullptr,
       [](W& w, int) { core::ToggleSolo(w.m_doc); }},
      {kPopupLayer,
       kCmdRename,
       "Layer-Rename",
       "&Rename...\tF2",
       {K(Qt::Key_F2)},
       kLayer,
       nullptr,
       [](W& w, int) { w.RenameCommand(); }},
      separatorLayer,
      {kPopupLayer,
       kCmdAddLayer,
       "Layer-Add",
       "Add New Layer",
       {},
       false,
       nullptr,
       [](W& w, int) { core::InsertLayer(w.m_doc); }},
      {kPopupLayer,
       kCmdDuplicateLayer,
       "Layer-Dup",
       "Duplicate Layer",
       {},
       kLayer,
       nullptr,
       [](W& w, int) { core::DuplicateLayer(w.m_doc); }},
      {kPopupLayer,
       kCmdDeleteLayer,
       "Layer-Del",
       "Delete Layer",
       {},
       kLayer,
       nullptr,
       [](W& w, int) { core::DeleteLayer(w.m_doc, true); }},
      separatorLayer,
      {kPopupLayer,
       kCmdLayerUp,
       "Layer-Up",
       "&Up",
       {},
       kLayer,
       nullptr,
       [](W& w, int) { core::MoveLayerUp(w.m_doc); }},
      {kPopupLayer,
       kCmdLayerDown,
       "Layer-Down",
       "&Down",
       {},
       kLayer,
       nullptr,
       [](W& w, int) { core::MoveLayerDown(w.m_doc); }},
      separatorLayer,
      {kPopupLayer,
       kCmdCopyLayer,
       "Layer-Copy",
       "Copy Layer",
       {},
       kLayer,
       nullptr,
       [](W& w, int) { core::CopyLayer(w.m_doc); }},
      {kPopupLayer,
       kCmdPasteLayer,
       "Layer-Paste",
       "Paste Layer",
       {},
       kLayer,
       nullptr,
       [](W& w, int) { core::PasteLayer(w.m_doc); }},
      {kPopupLayer,
       kCmdPasteEffects,
       "Layer-PasteEffect",
       "Paste Effects",
       {},
       kLayer,
       nullptr,
       [](W& w, int) { core::PasteEffects(w.m_doc); }},
      {kPopupLayer,
       kCmdPastePrimitive,
       "Layer-PastePrimitive",
       "Paste Primitive",
       {},
       kLayer,
       nullptr,
       [](W& w, int) { core::PastePrimitive(w.m_doc); }},
      {kPopupLayer,
       kCmdPastePrimitiveColor,
       "Layer-PastePrimitiveColor",
       "Paste PrimitiveColor",
       {},
       kLayer,
       nullptr,
       [](W& w, int) { core::PastePrimitiveColor(w.m_doc); }},
      {kPopupCurve, kCmdCurve1, "AnimCurve-1", "Curve &1", {}, false, curves, curve},
      {kPopupCurve, kCmdCurve2, "AnimCurve-2", "Curve &2", {}, false, curves, curve},
      {kPopupCurve, kCmdCurve3, "AnimCurve-3", "Curve &3", {}, false, curves, curve},
      {kPopupCurve, kCmdCurve4, "AnimCurve-4", "Curve &4", {}, false, curves, curve},
      {kPopupHelp,
       kCmdHelp,
       "Help-Index",
       "Show&Help\tF1",
       {K(Qt::Key_F1)},
       false,
       nullptr,
       [](W& w, int) { w.HelpCommand(); }},
      {kPopupHelp,
       kCmdVersion,
       "Help-About",
       "&Version...",
       {K(Qt::ALT | Qt::Key_Slash), K(Qt::ALT | Qt::Key_Question)},
       false,
       nullptr,
       [](W& w, int) { w.AboutCommand(); }},
  };
  return rows;
}

const std::vector<MenuCommand>& MenuItems() {
  return MenuCommands();
}

const MenuCommand* FindMenuCommand(int id) {
  if (id == 0) return nullptr;
  for (const MenuCommand& c : MenuCommands())
    if (c.id == id) return &c;
  return nullptr;
}

bool NeedsSelectedLayer(int command) {
  const MenuCommand* c = FindMenuCommand(command);
  return c != nullptr && c->needsLayer;
}

}  // namespace app
