#pragma once
// One control of a panel bound to one value row (panel_rows.h): the widget of the row's
// kind, loaded from the document with its signals blocked, and the gesture that commits
// it through the panel context.
//
// Commits: a number field when Enter is pressed or it loses the focus (or an arrow or
// wheel step; an arrow held down is one gesture), a text field the same, a check box or
// radio button when clicked, a list when an item is chosen, the curve selector from its
// menu. The colour and shape rows open their tool window, which edits the value itself.
#include <QObject>
#include <QString>

#include "app/panel_rows.h"

class QPushButton;
class QWidget;

namespace app {

class PanelContext;

class PanelControl : public QObject {
  Q_OBJECT

 public:
  PanelControl(const PanelRow& row, PanelContext& context, QWidget* parent);

  const PanelRow& Row() const { return m_row; }
  // The control (a container for a field with its button). Its object name is the row's
  // ControlName().
  QWidget* Field() const { return m_field; }
  // The widget that takes the value (the spin box, check box, line edit ...); the same
  // as Field() for single widgets.
  QWidget* Input() const { return m_input; }
  // Whether the control shows its label itself (check boxes and radio buttons).
  bool LabelsItself() const;

  // Shows the document's value, without reporting it.
  void Load();

 private:
  void Build(QWidget* parent);
  bool CommitInt(int value);
  bool CommitFloat(double value);
  bool CommitText(const QString& text);
  void CommitPicture(const QString& path);
  void AfterCommit();
  // Number fields: a press ... release of the arrows is one gesture; the wheel changes
  // the value only while the field has the focus.
  void InstallGestureFilter(QWidget* widget);
  bool eventFilter(QObject* watched, QEvent* event) override;

  const PanelRow& m_row;
  PanelContext& m_context;
  QWidget* m_field = nullptr;
  QWidget* m_input = nullptr;
  QPushButton* m_button = nullptr;  // browse, Edit, or the colour swatch
};

}  // namespace app
