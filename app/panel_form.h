#pragma once
// A panel laid out from its rows (panel_rows.h): titled groups, heading lines, the
// "From" / "Animate" / "To" column headings, a label and its control per line (an
// animated group on one line: value 1, animate, value 2, curve), rows marked sameLine
// beside the previous control, and the buttons without a value ("Set", the drag handle).
#include <QString>
#include <QWidget>
#include <vector>

#include "app/panel_rows.h"

class QGridLayout;
class QHBoxLayout;
class QPushButton;

namespace app {

class DragHandle;
class PanelContext;
class PanelControl;

class PanelForm : public QWidget {
  Q_OBJECT

 public:
  // pairs 2: labelled number and list rows two to a line (the primitive panels).
  PanelForm(const std::vector<PanelRow>& rows, PanelContext& context, QWidget* parent, int pairs = 1);

  // Every control shows the document's value (signals blocked).
  void Load();
  // The control of a row by its ControlName(); null when the form has none.
  PanelControl* Control(const QString& name) const;
  const std::vector<PanelControl*>& Controls() const { return m_controls; }
  // The "Set" button of the preferences panel, the drag handle of the Layout panel.
  QPushButton* ApplyButton() const { return m_apply; }
  DragHandle* Handle() const { return m_handle; }

 private:
  PanelContext& m_context;
  std::vector<PanelControl*> m_controls;
  QPushButton* m_apply = nullptr;
  DragHandle* m_handle = nullptr;
};

}  // namespace app
