#include "app/tool_windows/shape_editor.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "app/tool_windows/colour_picker.h"
#include "app/tool_windows/colour_target.h"
#include "app/tool_windows/file_chooser.h"
#include "app/tool_windows/shape_preview.h"
#include "core/document.h"
#include "core/field_table.h"
#include "core/param_access.h"
#include "core/prompt.h"
#include "core/value_edit.h"
#include "render/primitives/svg_export.h"
#include "render/primitives/svg_import.h"

namespace tool_windows {

namespace {

// A pointer that has moved less than this many pixels since the press has not dragged.
constexpr double kDragPixels = 3;

float Whole(double v) {
  return static_cast<float>(std::round(v));
}

}  // namespace

ShapeEditor::ShapeEditor(core::Document& doc, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_doc(doc), m_chooser(&SystemFileChooser()) {
  setWindowTitle(QStringLiteral("Shape"));
  m_scene.path = &m_path;
  m_changes = m_doc.Changes().Subscribe([this](const core::Change& c) { OnChange(c); });

  m_canvas = new ShapeCanvas(m_scene, this);
  m_preview = new ShapePreview(this);

  m_newFigureButton = new QPushButton(QStringLiteral("New Figure"), this);
  m_newFigureButton->setCheckable(true);
  auto* deleteButton = new QPushButton(QStringLiteral("Delete Node"), this);
  m_splitHandles = new QCheckBox(QStringLiteral("Split Handles"), this);
  m_colourButton = new QPushButton(QStringLiteral("Color..."), this);
  m_colourButton->setEnabled(false);
  auto* tools = new QHBoxLayout;
  tools->addWidget(m_newFigureButton);
  tools->addWidget(deleteButton);
  tools->addWidget(m_splitHandles);
  tools->addStretch();
  tools->addWidget(m_colourButton);

  m_gridSize = new QSpinBox(this);
  {
    const core::LayerField* row = core::FindLayerField(u"PrimGridSize");
    m_gridSize->setRange(static_cast<int>(row->lo), static_cast<int>(row->hi));
  }
  m_gridSize->setKeyboardTracking(false);
  m_gridVisible = new QCheckBox(QStringLiteral("Show Grid"), this);
  m_gridSnap = new QCheckBox(QStringLiteral("Snap"), this);
  auto* gridRow = new QHBoxLayout;
  auto* gridLabel = new QLabel(QStringLiteral("Grid:"), this);
  gridLabel->setBuddy(m_gridSize);
  gridRow->addWidget(gridLabel);
  gridRow->addWidget(m_gridSize);

  auto* zoomOut = new QPushButton(QStringLiteral("-"), this);
  auto* zoomIn = new QPushButton(QStringLiteral("+"), this);
  auto* fit = new QPushButton(QStringLiteral("Fit"), this);
  auto* zoomRow = new QHBoxLayout;
  zoomRow->addWidget(zoomOut);
  zoomRow->addWidget(zoomIn);
  zoomRow->addWidget(fit);

  auto* importButton = new QPushButton(QStringLiteral("Import SVG..."), this);
  auto* exportButton = new QPushButton(QStringLiteral("Export SVG..."), this);

  auto* side = new QVBoxLayout;
  side->addWidget(m_preview, 0, Qt::AlignHCenter);
  side->addLayout(gridRow);
  side->addWidget(m_gridVisible);
  side->addWidget(m_gridSnap);
  side->addLayout(zoomRow);
  side->addStretch();
  side->addWidget(importButton);
  side->addWidget(exportButton);

  auto* middle = new QHBoxLayout;
  middle->addWidget(m_canvas, 1);
  middle->addLayout(side);

  m_status = new QLabel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addLayout(middle, 1);
  layout->addWidget(m_status);

  connect(m_canvas, &ShapeCanvas::pressed, this, &ShapeEditor::OnPress);
  connect(m_canvas, &ShapeCanvas::moved, this, &ShapeEditor::OnMove);
  connect(m_canvas, &ShapeCanvas::released, this, &ShapeEditor::OnRelease);
  connect(m_canvas, &ShapeCanvas::deletePressed, this, [this] { DeleteNode(); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { DeleteNode(); });
  connect(m_newFigureButton, &QPushButton::toggled, this, [this](bool on) { m_newFigure = on; });
  connect(m_colourButton, &QPushButton::clicked, this, [this] {
    if (m_picker && m_doc.LayerByNumber(m_layer)) m_picker->Open(ColourTarget::LayerColour(m_layer));
  });
  connect(m_gridSize, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int v) { WriteGridField("PrimGridSize", v); });
  connect(m_gridVisible, &QCheckBox::toggled, this,
          [this](bool on) { WriteGridField("PrimGridVisible", on); });
  connect(m_gridSnap, &QCheckBox::toggled, this, [this](bool on) { WriteGridField("PrimGridEnable", on); });
  connect(zoomIn, &QPushButton::clicked, m_canvas, &ShapeCanvas::ZoomIn);
  connect(zoomOut, &QPushButton::clicked, m_canvas, &ShapeCanvas::ZoomOut);
  connect(fit, &QPushButton::clicked, m_canvas, &ShapeCanvas::Fit);
  connect(importButton, &QPushButton::clicked, this, [this] { ImportSvg(); });
  connect(exportButton, &QPushButton::clicked, this, [this] { ExportSvg(); });
}

ShapeEditor::~ShapeEditor() = default;

void ShapeEditor::Open(int number) {
  m_gesture.reset();
  m_drag = Drag::kNone;
  if (number != m_layer) {
    m_layer = number;
    m_path = render::ShapePath();
    m_newFigureButton->setChecked(false);
    SetStatus({});
  }
  Reload();
  m_place.BeforeShow(*this, parentWidget());
  show();
  raise();
  activateWindow();
}

void ShapeEditor::Reload() {
  const core::Layer* layer = m_doc.LayerByNumber(m_layer);
  if (!layer) {
    m_path = render::ShapePath();
  } else if (layer->PrimShape != render::ShapeToText(m_path)) {
    render::ShapeFromText(m_path, layer->PrimShape);
  }
  ShowLayer();
}

void ShapeEditor::SetFileChooser(FileChooser* chooser) {
  m_chooser = chooser ? chooser : &SystemFileChooser();
}

void ShapeEditor::SetColourPicker(ColourPicker* picker) {
  if (m_picker) disconnect(m_picker, nullptr, this, nullptr);
  m_picker = picker;
  if (m_picker)
    connect(m_picker, &ColourPicker::colourChanged, this, [this] {
      if (m_picker->Target() == ColourTarget::LayerColour(m_layer)) ShowLayer();
    });
  ShowLayer();
}

QString ShapeEditor::Status() const {
  return m_status->text();
}

void ShapeEditor::SetStatus(const QString& text) {
  m_status->setText(text);
}

void ShapeEditor::ShowLayer() {
  const core::Layer* layer = m_doc.LayerByNumber(m_layer);
  m_showing = true;
  if (layer) {
    m_path.GridSize = layer->PrimGridSize;
    m_path.GridEnable = layer->PrimGridEnable;
    m_path.GridVisible = layer->PrimGridVisible;
    m_path.Closed = layer->PrimFill != 0;
    m_scene.gridSize = layer->PrimGridSize;
    m_scene.gridVisible = layer->PrimGridVisible != 0;
    m_scene.colour = QColor(layer->ColR & 0xFF, layer->ColG & 0xFF, layer->ColB & 0xFF);
    m_scene.fill = layer->PrimFill != 0;
    m_scene.strokeWidth = static_cast<float>(layer->PrimWidth) * 256.0f / 200.0f;
    m_gridSize->setValue(layer->PrimGridSize);
    m_gridVisible->setChecked(layer->PrimGridVisible != 0);
    m_gridSnap->setChecked(layer->PrimGridEnable != 0);
    setWindowTitle(QStringLiteral("Shape - Layer:%1").arg(m_layer));
  }
  m_showing = false;
  m_colourButton->setEnabled(m_picker != nullptr && layer != nullptr);
  m_preview->Refresh(m_doc, m_layer);
  m_canvas->update();
}

void ShapeEditor::OnPress(const QPointF& units, Qt::KeyboardModifiers modifiers) {
  if (!m_doc.LayerByNumber(m_layer)) return;
  Reload();  // another edit may have changed the shape without telling us
  m_gesture.emplace(m_doc);
  m_changed = false;
  m_pressedAt = units;
  m_dragging = false;
  m_drag = Drag::kNone;
  m_split = m_splitHandles->isChecked() || (modifiers & Qt::ControlModifier);
  if (const auto hit = render::HitTestShape(m_path, static_cast<float>(units.x()),
                                            static_cast<float>(units.y()), m_canvas->HitRadius())) {
    m_path.Current = hit->node;
    m_drag = hit->part == render::ShapePart::kAnchor ? Drag::kAnchor
             : hit->part == render::ShapePart::kIn   ? Drag::kIn
                                                     : Drag::kOut;
    m_canvas->update();
    return;
  }
  const bool snap = m_path.GridEnable != 0;
  const float x = render::SnapToGrid(Whole(units.x()), m_path.GridSize, snap);
  const float y = render::SnapToGrid(Whole(units.y()), m_path.GridSize, snap);
  const bool figure = m_newFigure || (modifiers & Qt::ShiftModifier);
  if (!render::AddNode(m_path, x, y, figure)) {
    SetStatus(QStringLiteral("A shape holds at most %1 nodes.").arg(render::kShapeNodeLimit));
    return;
  }
  m_newFigureButton->setChecked(false);
  m_changed = WriteShape() || m_changed;
  m_drag = Drag::kOut;  // dragging on pulls the new node's handles out
}

void ShapeEditor::OnMove(const QPointF& units) {
  if (m_drag == Drag::kNone || m_path.Current < 0) return;
  if (!m_dragging) {
    const QPointF moved = (units - m_pressedAt) * m_canvas->Scale();
    if (std::abs(moved.x()) < kDragPixels && std::abs(moved.y()) < kDragPixels) return;
    m_dragging = true;
  }
  const float x = Whole(units.x()), y = Whole(units.y());
  switch (m_drag) {
    case Drag::kAnchor: {
      const bool snap = m_path.GridEnable != 0;
      render::MoveAnchor(m_path, m_path.Current, render::SnapToGrid(x, m_path.GridSize, snap),
                         render::SnapToGrid(y, m_path.GridSize, snap));
      break;
    }
    case Drag::kIn:
      render::SetHandle(m_path, x, y, m_split ? 2 : 0);
      break;
    case Drag::kOut:
      render::SetHandle(m_path, x, y, m_split ? 3 : 1);
      break;
    case Drag::kNone:
      break;
  }
  m_changed = WriteShape() || m_changed;
}

void ShapeEditor::OnRelease() {
  m_drag = Drag::kNone;
  m_dragging = false;
  m_gesture.reset();
  if (m_changed) emit shapeEdited();
  m_changed = false;
}

bool ShapeEditor::WriteShape() {
  const auto param = core::BindField(m_doc, m_layer, *core::FindLayerField(u"PrimShape"));
  if (!param) return false;
  const bool changed = core::EditValue(m_doc, *param, core::TextValue(render::ShapeToText(m_path)));
  m_preview->Refresh(m_doc, m_layer);
  m_canvas->update();
  return changed;
}

void ShapeEditor::WriteGridField(const char* field, int value) {
  if (m_showing) return;
  const auto param = core::BindField(m_doc, m_layer, *core::FindLayerField(QString::fromLatin1(field)));
  if (param) core::EditValue(m_doc, *param, core::IntValue(value));
  ShowLayer();
}

bool ShapeEditor::DeleteNode() {
  if (!m_doc.LayerByNumber(m_layer)) return false;
  Reload();
  if (!render::DeleteCurrentNode(m_path)) return false;
  const bool changed = WriteShape();
  if (changed) emit shapeEdited();
  return changed;
}

void ShapeEditor::StartNewFigure() {
  m_newFigureButton->setChecked(true);
}

bool ShapeEditor::ImportSvg() {
  if (!m_doc.LayerByNumber(m_layer)) return false;
  const QString file = m_chooser->OpenPath(this, SvgDialogSpec(m_folder));
  if (file.isEmpty()) return false;
  m_folder = QFileInfo(file).absolutePath();
  Reload();
  render::ShapePath imported = m_path;
  const render::SvgImportResult result = render::ImportSvgFile(imported, file);
  if (!result.ok) {
    m_doc.GetPrompt().Message(
        QStringLiteral("%1 was not imported: %2").arg(QFileInfo(file).fileName(), result.error));
    return false;
  }
  m_path = imported;
  const bool changed = WriteShape();
  SetStatus(
      QStringLiteral("%1 nodes imported from %2.").arg(result.nodesAdded).arg(QFileInfo(file).fileName()));
  if (changed) emit shapeEdited();
  // What the file holds but the shape cannot show is said, not lost silently.
  if (!result.skipped.isEmpty())
    m_doc.GetPrompt().Message(QStringLiteral("%1 nodes imported from %2.\n%3")
                                  .arg(result.nodesAdded)
                                  .arg(QFileInfo(file).fileName(), result.skipped.join(u'\n')));
  return true;
}

bool ShapeEditor::ExportSvg() {
  if (!m_doc.LayerByNumber(m_layer)) return false;
  const QString file = m_chooser->SavePath(this, SvgDialogSpec(m_folder));
  if (file.isEmpty()) return false;
  m_folder = QFileInfo(file).absolutePath();
  Reload();
  if (!render::ExportSvgFile(m_path, file)) {
    m_doc.GetPrompt().Message(QStringLiteral("The shape could not be written to %1.").arg(file));
    return false;
  }
  SetStatus(QStringLiteral("Shape exported to %1.").arg(QFileInfo(file).fileName()));
  return true;
}

void ShapeEditor::OnChange(const core::Change& change) {
  if (!isVisible()) return;
  using K = core::ChangeKind;
  switch (change.kind) {
    case K::kSelection:
    case K::kLayerArray: {
      // The editor edits a layer by its number: it follows the selection while that is
      // a shape layer.
      const core::Layer* current = m_doc.CurrentLayer();
      if (current != nullptr && current->Primitive == core::kPrimShape) {
        if (m_doc.currentLayer != m_layer || change.kind == K::kLayerArray) Open(m_doc.currentLayer);
      } else {
        hide();
      }
      break;
    }
    case K::kLayer:
    case K::kPrefs:
      Reload();
      break;
    default:
      break;
  }
}

void ShapeEditor::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tool_windows
