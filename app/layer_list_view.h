#pragma once
// The layer list: entry 0 (the document) and one 24-pixel row per layer, "name:number"
// or "Layer:number", with the layer's visible and solo marks, and the tool buttons Add,
// Duplicate, Delete, Move to background and Move to foreground. Clicks and drags are
// turned into gestures (layer_list_gesture.h) that the window carries out; the list
// itself never changes the document. It shows the document again from its change events
// (layers, their names and marks, the selection, the styles).
#include <QWidget>
#include <functional>

#include "app/layer_list_gesture.h"
#include "core/change_events.h"

class QScrollArea;
class QToolButton;

namespace core {
class Document;
}

namespace app {

class LanguageTable;

class LayerRows : public QWidget {
  Q_OBJECT

 public:
  LayerRows(core::Document& doc, const LanguageTable& language, QWidget* parent);

  // The document's layers, names, marks or selection changed.
  void Refresh();
  // The text of an entry's row.
  QString RowText(int entry) const;

  QSize sizeHint() const override;

 signals:
  // A click or drag of the rows, classified.
  void gesture(const app::LayerListGesture& g);
  // The context menu asked for over an entry (-1: below the rows), at a global position.
  void contextMenuAt(QPoint global, int entry);

 public:
 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  core::Document& m_doc;
  const LanguageTable& m_language;
  bool m_pressed = false;
  QPoint m_press;
  int m_dragY = -1;  // while dragging a row: where the insertion mark is drawn
};

class LayerListPanel : public QWidget {
  Q_OBJECT

 public:
  LayerListPanel(core::Document& doc, const LanguageTable& language, QWidget* parent);

  LayerRows* Rows() { return m_rows; }
  void Refresh();
  // Scrolls the entry's row into view.
  void ShowEntry(int entry);

 signals:
  // A tool button's command (a menu command identifier).
  void command(int command);

 private:
  void OnChange(const core::Change& change);

  core::Document& m_doc;
  QScrollArea* m_scroll;
  LayerRows* m_rows;
  core::Subscription m_changes;
};

}  // namespace app
