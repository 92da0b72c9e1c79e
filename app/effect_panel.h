#pragma once
// One of the layer's effect panels, "Layout", "Colors", "Mask" or "Lighting": its rows
// under a heading check box that expands and collapses it (the settings OpenLayout,
// OpenColors, OpenMask and OpenLighting keep that state).
#include <QWidget>

#include "app/panel_rows.h"

class QCheckBox;

namespace app {

class PanelContext;
class PanelForm;

class EffectPanel : public QWidget {
  Q_OBJECT

 public:
  EffectPanel(PanelKind kind, PanelContext& context, QWidget* parent);

  PanelKind Kind() const { return m_kind; }
  bool IsOpen() const;
  // Expands or collapses (without telling onOpenChanged).
  void SetOpen(bool open);
  QCheckBox* Heading() const { return m_heading; }
  PanelForm* Form() const { return m_form; }

 signals:
  void openChanged(bool open);

 private:
  PanelKind m_kind;
  QCheckBox* m_heading;
  PanelForm* m_form;
};

}  // namespace app
