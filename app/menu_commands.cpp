#include "app/menu_commands.h"

#include <utility>

#include "app/main_window.h"
#include "core/document.h"
#include "core/edit_operations.h"
#include "core/undo_ring.h"

namespace app {

namespace {

using Handler = void (*)(MainWindow&, int);

// A row under construction; the setters return the row so a table line reads as one
// sentence.
struct Row : MenuCommand {
  Row(int popupIndex, int command, const char* key, const char* label, Handler handler) {
    popup = popupIndex;
    id = command;
    languageKey = key;
    text = label;
    run = handler;
  }
  Row& Keys(QList<QKeySequence> keys) {
    shortcuts = std::move(keys);
    return *this;
  }
  Row& Extra(QList<QKeySequence> keys) {
    extraShortcuts = std::move(keys);
    return *this;
  }
  Row& NeedsLayer() {
    needsLayer = true;
    return *this;
  }
  Row& EnabledWhen(bool (*rule)(const MainWindow&)) {
    enabled = rule;
    return *this;
  }
};

MenuCommand Separator(int popup) {
  return MenuCommand{popup, 0, nullptr, "", {}, {}};
}

}  // namespace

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
  constexpr int F = kPopupFile, E = kPopupEdit, L = kPopupLayer, C = kPopupCurve, H = kPopupHelp;
  const auto curves = [](const W& w) { return bool(w.m_curveEditor); };
  const Handler curve = [](W& w, int id) {
    w.CurveCommand(id == kCmdCurve1 ? 1 : id == kCmdCurve2 ? 2 : id == kCmdCurve3 ? 3 : 4);
  };
  const Handler recent = [](W& w, int id) { w.OpenRecent(id - kCmdRecentFirst); };
  static const std::vector<MenuCommand> rows = {
      Row(F, kCmdNew, "File-New", "&New\tCtrl+N", [](W& w, int) { w.NewCommand(); })
          .Keys({K(Qt::CTRL | Qt::Key_N)}),
      Row(F, kCmdNewFromTemplate, "File-NewFromTemplate", "New from &Template...",
          [](W& w, int) { w.NewFromTemplateCommand(); }),
      Separator(F),
      Row(F, kCmdExport, "File-Export", "&ExportImage...", [](W& w, int) { w.ExportCommand(); }),
      Separator(F),
      Row(F, kCmdOpen, "File-Open", "&Open...\tCtrl+O", [](W& w, int) { w.OpenCommand(); })
          .Keys({K(Qt::CTRL | Qt::Key_O)}),
      Row(F, kCmdSave, "File-Save", "&Save\tCtrl+S", [](W& w, int) { w.SaveCommand(); })
          .Keys({K(Qt::CTRL | Qt::Key_S)}),
      Row(F, kCmdSaveAs, "File-SaveAs", "SaveAs...\t", [](W& w, int) { w.SaveAsCommand(); })
          .Extra({K(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}),
      Separator(F),
      Row(F, kCmdOption, "File-Option", "Option...", [](W& w, int) { w.OptionCommand(); }),
      Separator(F),
      Row(F, kCmdRecentFirst + 0, nullptr, "", recent),
      Row(F, kCmdRecentFirst + 1, nullptr, "", recent),
      Row(F, kCmdRecentFirst + 2, nullptr, "", recent),
      Row(F, kCmdRecentFirst + 3, nullptr, "", recent),
      Row(F, kCmdRecentFirst + 4, nullptr, "", recent),
      Row(F, kCmdRecentFirst + 5, nullptr, "", recent),
      Row(F, kCmdRecentFirst + 6, nullptr, "", recent),
      Row(F, kCmdRecentFirst + 7, nullptr, "", recent),
      Separator(F),
      Row(F, kCmdExit, "File-Exit", "E&xit", [](W& w, int) { w.close(); }),
      Row(E, kCmdUndo, "Edit-Undo", "&Undo\tCtrl+Z", [](W& w, int) { w.m_doc.Undo().Undo(w.m_doc); })
          .Keys({K(Qt::CTRL | Qt::Key_Z)}),
      Row(E, kCmdRedo, "Edit-Redo", "&Redo\tCtrl+Y", [](W& w, int) { w.m_doc.Undo().Redo(w.m_doc); })
          .Keys({K(Qt::CTRL | Qt::Key_Y)})
          .Extra({K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}),
      Separator(E),
      Row(E, kCmdCutLayer, "Edit-CutLayer", "Cu&t Layer", [](W& w, int) { core::CutLayer(w.m_doc); })
          .Extra({K(Qt::CTRL | Qt::Key_X)})
          .NeedsLayer(),
      Row(E, kCmdPasteNewLayer, "Edit-PasteNewLayer", "Paste as &New Layer",
          [](W& w, int) { core::PasteAsNewLayer(w.m_doc); })
          .Extra({K(Qt::CTRL | Qt::Key_V)}),
      Row(L, kCmdVisible, "Layer-Visible", "&Visible", [](W& w, int) { core::ToggleVisible(w.m_doc); })
          .NeedsLayer(),
      Row(L, kCmdVisibleSolo, "Layer-VisibleSolo", "Visible&Solo",
          [](W& w, int) { core::ToggleSolo(w.m_doc); }),
      Row(L, kCmdRename, "Layer-Rename", "&Rename...\tF2", [](W& w, int) { w.RenameCommand(); })
          .Keys({K(Qt::Key_F2)})
          .NeedsLayer(),
      Separator(L),
      Row(L, kCmdAddLayer, "Layer-Add", "Add New Layer", [](W& w, int) { core::InsertLayer(w.m_doc); }),
      Row(L, kCmdDuplicateLayer, "Layer-Dup", "Duplicate Layer",
          [](W& w, int) { core::DuplicateLayer(w.m_doc); })
          .Extra({K(Qt::CTRL | Qt::Key_D)})
          .NeedsLayer(),
      Row(L, kCmdDeleteLayer, "Layer-Del", "Delete Layer",
          [](W& w, int) { core::DeleteLayer(w.m_doc, true); })
          .Extra({K(Qt::Key_Delete)})
          .NeedsLayer(),
      Separator(L),
      Row(L, kCmdLayerUp, "Layer-Up", "&Up", [](W& w, int) { core::MoveLayerUp(w.m_doc); }).NeedsLayer(),
      Row(L, kCmdLayerDown, "Layer-Down", "&Down", [](W& w, int) { core::MoveLayerDown(w.m_doc); })
          .NeedsLayer(),
      Separator(L),
      Row(L, kCmdCopyLayer, "Layer-Copy", "Copy Layer", [](W& w, int) { core::CopyLayer(w.m_doc); })
          .Extra({K(Qt::CTRL | Qt::Key_C)})
          .NeedsLayer(),
      Row(L, kCmdPasteLayer, "Layer-Paste", "Paste Layer", [](W& w, int) { core::PasteLayer(w.m_doc); })
          .NeedsLayer(),
      Row(L, kCmdPasteEffects, "Layer-PasteEffect", "Paste Effects",
          [](W& w, int) { core::PasteEffects(w.m_doc); })
          .NeedsLayer(),
      Row(L, kCmdPastePrimitive, "Layer-PastePrimitive", "Paste Primitive",
          [](W& w, int) { core::PastePrimitive(w.m_doc); })
          .NeedsLayer(),
      Row(L, kCmdPastePrimitiveColor, "Layer-PastePrimitiveColor", "Paste PrimitiveColor",
          [](W& w, int) { core::PastePrimitiveColor(w.m_doc); })
          .NeedsLayer(),
      Row(C, kCmdCurve1, "AnimCurve-1", "Curve &1", curve).EnabledWhen(curves),
      Row(C, kCmdCurve2, "AnimCurve-2", "Curve &2", curve).EnabledWhen(curves),
      Row(C, kCmdCurve3, "AnimCurve-3", "Curve &3", curve).EnabledWhen(curves),
      Row(C, kCmdCurve4, "AnimCurve-4", "Curve &4", curve).EnabledWhen(curves),
      Row(H, kCmdHelp, "Help-Index", "Show&Help\tF1", [](W& w, int) { w.HelpCommand(); })
          .Keys({K(Qt::Key_F1)}),
      Row(H, kCmdVersion, "Help-About", "&Version...", [](W& w, int) { w.AboutCommand(); })
          .Keys({K(Qt::ALT | Qt::Key_Slash), K(Qt::ALT | Qt::Key_Question)}),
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

QString MenuLabel(const MenuCommand& command, const QString& text) {
  if (command.extraShortcuts.isEmpty()) return text;
  QStringList extra;
  for (const QKeySequence& k : command.extraShortcuts) extra.append(k.toString(QKeySequence::NativeText));
  const qsizetype tab = text.indexOf(u'\t');
  if (tab < 0) {
    // The menu would show the first shortcut only: name them all.
    QStringList keys;
    for (const QKeySequence& k : command.shortcuts) keys.append(k.toString(QKeySequence::NativeText));
    return text + u'\t' + (keys + extra).join(QStringLiteral(", "));
  }
  const QString shown = text.mid(tab + 1);
  return text + (shown.isEmpty() ? QString() : QStringLiteral(", ")) + extra.join(QStringLiteral(", "));
}

bool NeedsSelectedLayer(int command) {
  const MenuCommand* c = FindMenuCommand(command);
  return c != nullptr && c->needsLayer;
}

}  // namespace app
