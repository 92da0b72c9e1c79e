#pragma once
// The style tabs: one tab per style, "Style:%d" or "%s:%d", and a " + " tab after the
// last that adds a style. A click selects a style; a right click on a style tab selects it
// and offers "Delete" (while two or more styles exist), "Duplicate", "Rename",
// "MoveForward" and "MoveBackward". Every change goes through the core's style
// operations; the tabs show the document's styles again from its kStyles changes.
#include <QTabBar>

#include "core/change_events.h"

class QMenu;

namespace core {
class Document;
}

namespace app {

class Dialogs;

class StyleTabs : public QTabBar {
  Q_OBJECT

 public:
  StyleTabs(core::Document& doc, Dialogs& dialogs, QWidget* parent);

  // The tabs from the document's styles.
  void Refresh();
  // The right-click menu of style s, at a global position (s becomes current first).
  void OpenMenu(int style, const QPoint& global);
  // The last menu opened.
  QMenu* Menu() const { return m_menu; }
  // The commands of the menu, on the current style.
  void Rename();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // A left press on tab `index`: a style is selected, " + " adds one.
  void Clicked(int index);

  core::Document& m_doc;
  Dialogs& m_dialogs;
  QMenu* m_menu = nullptr;
  core::Subscription m_changes;
};

}  // namespace app
