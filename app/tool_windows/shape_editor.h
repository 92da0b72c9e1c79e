#pragma once
// The shape editor: a tool window over one Shape layer's path (PrimShape).
//
// A click on empty canvas adds a node after the selected one (Shift+click, or the "New
// Figure" button before the click, starts a new figure), and dragging on from it pulls
// the node's handles out mirrored. Dragging an anchor moves it with its handles; dragging
// one of the selected node's handles moves it, mirroring the other (Ctrl held at the
// press, or "Split Handles" checked: that handle alone). Anchors snap to the grid when
// "Snap" is on. Delete removes the selected node. Middle or right drag pans, the wheel
// scrolls and Ctrl+wheel zooms.
//
// The window edits the layer number it was opened on; after layers were added,
// removed or moved the opener opens it again on the layer's new number (or closes it).
//
// Every gesture is one undo step: the press opens an edit scope, every change writes
// the path's text into the layer's PrimShape as a value edit (the design is drawn
// again as the pointer moves) and the release closes the scope. The grid settings
// (PrimGridSize, PrimGridVisible, PrimGridEnable) are edited the same way, and SVG
// files are imported (appended to the path) and exported from here.
#include <QString>
#include <QWidget>
#include <optional>

#include "app/tool_windows/shape_canvas.h"
#include "app/tool_windows/window_placement.h"
#include "core/change_events.h"
#include "core/edit_scope.h"
#include "render/primitives/shape_edit.h"
#include "render/primitives/shape_path.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace core {
class Document;
}

namespace tool_windows {

class ColourPicker;
class FileChooser;
class ShapePreview;

class ShapeEditor : public QWidget {
  Q_OBJECT

 public:
  explicit ShapeEditor(core::Document& doc, QWidget* parent = nullptr);
  ~ShapeEditor() override;

  // Shows and raises the window on layer `number` (1..count).
  void Open(int number);
  // The window's place: the first Open puts it at the saved position or beside the main
  // window.
  RememberedPlace& Place() { return m_place; }
  std::optional<QPoint> Position() const { return m_place.Position(*this); }
  int LayerNumber() const { return m_layer; }
  // Reads the layer again after it changed elsewhere (undo, paste, the control protocol,
  // the primitive panel). The selection is kept while the path text is unchanged. The
  // window does so itself on the document's changes while it is open; it follows the
  // selection while that is a shape layer and closes when it is not.
  void Reload();

  // The settings "Folder" "shape": where the SVG dialogs start.
  void SetShapeFolder(const QString& folder) { m_folder = folder; }
  const QString& ShapeFolder() const { return m_folder; }
  void SetFileChooser(FileChooser* chooser);
  // The "Color..." button opens this picker on the layer's colour.
  void SetColourPicker(ColourPicker* picker);

  // The commands behind the buttons; each is one undo step when it changes the shape.
  bool DeleteNode();
  void StartNewFigure();  // the next click begins a new figure
  bool ImportSvg();       // appends the paths of an SVG file
  bool ExportSvg();

  // The parts, for tests.
  const render::ShapePath& Path() const { return m_path; }
  ShapeCanvas* Canvas() const { return m_canvas; }
  ShapePreview* Preview() const { return m_preview; }
  QSpinBox* GridSize() const { return m_gridSize; }
  QCheckBox* GridVisible() const { return m_gridVisible; }
  QCheckBox* GridSnap() const { return m_gridSnap; }
  QCheckBox* SplitHandles() const { return m_splitHandles; }
  QString Status() const;

 signals:
  // A gesture or command changed the layer's shape.
  void shapeEdited();

 protected:
  // Esc closes the window.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Drag { kNone, kAnchor, kIn, kOut };

  void OnPress(const QPointF& units, Qt::KeyboardModifiers modifiers);
  void OnMove(const QPointF& units);
  void OnRelease();
  bool WriteShape();
  void WriteGridField(const char* field, int value);
  void ShowLayer();
  void SetStatus(const QString& text);
  void OnChange(const core::Change& change);

  core::Document& m_doc;
  core::Subscription m_changes;
  int m_layer = 0;
  render::ShapePath m_path;
  ShapeScene m_scene;
  std::optional<core::EditScope> m_gesture;
  Drag m_drag = Drag::kNone;
  bool m_changed = false;   // the current gesture changed the shape
  bool m_dragging = false;  // the pointer has left the press point
  bool m_split = false;     // this drag moves one handle alone
  QPointF m_pressedAt;
  bool m_newFigure = false;
  bool m_showing = false;
  QString m_folder;
  FileChooser* m_chooser;
  ColourPicker* m_picker = nullptr;

  ShapeCanvas* m_canvas;
  ShapePreview* m_preview;
  QSpinBox* m_gridSize;
  QCheckBox* m_gridVisible;
  QCheckBox* m_gridSnap;
  QCheckBox* m_splitHandles;
  QPushButton* m_newFigureButton;
  QPushButton* m_colourButton;
  QLabel* m_status;
  RememberedPlace m_place;
};

}  // namespace tool_windows
