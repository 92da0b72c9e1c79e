#pragma once
// The parameter panels of the selected entry: the preferences panel for entry 0; for a
// layer its "Layer Preview", its primitive panel (chosen by the layer's type, built
// again when the type changes) and the four effect panels.
//
// The panels show the document and reload from it (signals blocked) on its change events:
// the selected entry, the group of the shown layer's fields that changed, the Prefs and
// styles — after their own edits, undo, redo, open and New, and edits from elsewhere
// (the tool windows, plug-ins).
//
// The layer preview is drawn after the layer's edits, coalesced to one drawing per turn
// of the event loop, from a copy of the layer (layer_preview_renderer.h): it never takes
// the document lock, so a running render pass never holds the panel up.
#include <QScrollArea>
#include <QString>
#include <array>
#include <memory>

#include "app/layer_preview_renderer.h"
#include "app/panel_context.h"
#include "app/panel_rows.h"
#include "core/change_events.h"

class QLabel;
class QPushButton;

namespace core {
class Document;
}

namespace app {

class EffectPanel;
class LanguageTable;
class LayerPreviewView;
class PanelControl;
class PanelForm;

class PanelArea : public QScrollArea {
  Q_OBJECT

 public:
  PanelArea(core::Document& doc, const LanguageTable& language, QWidget* parent);
  ~PanelArea() override;

  PanelContext& Context() { return m_context; }
  PanelServices& Services() { return m_context.Services(); }

  // Shows the panels of an entry (0 the document, 1..N a layer), loaded.
  void ShowEntry(int entry);
  int Entry() const { return m_entry; }
  // Reload from the document what the panels show.
  void ReloadPrefs();
  void ReloadLayer(int number);

  // Whether an effect panel is expanded.
  bool IsOpen(PanelKind kind) const;
  void SetOpen(PanelKind kind, bool open);

  // --- parts, for the window and the tests ---------------------------------------
  PanelForm* PrimitiveForm() const { return m_primitive; }
  int PrimitiveType() const { return m_primitiveType; }
  EffectPanel* Effect(PanelKind kind) const;
  LayerPreviewView* Preview() const { return m_preview; }
  QPushButton* ApplyButton() const;
  // The control of a row of the panels shown, by ControlName(); null when none.
  PanelControl* Control(const QString& name) const;
  // How often the layer preview was drawn, and its primitive in it.
  int PreviewDrawings() const { return m_previewDrawings; }
  int PreviewPrimitiveDrawings() const { return m_previewRenderer.PrimitiveDrawings(); }
  // Draws the layer preview now if a drawing is due.
  void DrawPendingPreview();

  // Widens the area to the width the panels' rows need (labels in any language), taking
  // the room from the widgets after it in its splitter down to their minimum widths. Done
  // whenever the rows change; a window too narrow even so scrolls the rows sideways.
  void FitWidth();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void OnChange(const core::Change& change);
  void ReloadLayerGroup(core::FieldGroup group);
  void BuildPrimitivePanel(int type);
  void SchedulePreview();
  void DrawPreview();
  void Apply();

  core::Document& m_doc;
  const LanguageTable& m_language;
  PanelContext m_context;
  QWidget* m_content;
  QLabel* m_heading;
  PanelForm* m_prefs;
  QWidget* m_layerPanels;
  LayerPreviewView* m_preview;
  QWidget* m_primitiveHolder;
  PanelForm* m_primitive = nullptr;
  int m_primitiveType = -1;
  std::array<EffectPanel*, 4> m_effects{};
  int m_entry = -1;
  LayerPreviewRenderer m_previewRenderer;
  bool m_previewDue = false;
  int m_previewDrawings = 0;
  core::Subscription m_changes;
};

}  // namespace app
