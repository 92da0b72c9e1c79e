#pragma once
// The curve editor "Animation Curve" for user curve 1..4.
//
// The points are edited on a copy and written by "OK" (SetCurvePoints); "StepReso:" is
// written into the curve as it changes, so the design is drawn again at once. The dialog
// holds one edit scope from its start to its end, so the first write takes the undo
// state: OK leaves one undo step for the whole dialog, and Cancel writes the starting
// StepReso back, leaving the curve as it was.
#include <QDialog>
#include <array>
#include <optional>

#include "app/tool_windows/window_placement.h"
#include "core/anim.h"
#include "core/edit_scope.h"

class QLabel;
class QSpinBox;

namespace core {
class Document;
}

namespace tool_windows {

class CurveGraphView;

class CurveEditorDialog : public QDialog {
  Q_OBJECT

 public:
  // curve: 1..4.
  CurveEditorDialog(core::Document& doc, int curve, QWidget* parent = nullptr);
  ~CurveEditorDialog() override;

  const core::AnimCurve& Working() const { return m_working; }
  CurveGraphView* Graph() const { return m_graph; }
  QSpinBox* StepReso() const { return m_stepReso; }
  // The readout of "L0", "T1" ... "T4", "L1" ... "L4" or "L5".
  QString Readout(const QString& name) const;

  void accept() override;  // "OK"
  void reject() override;  // "Cancel", Escape, closing the window

 private:
  void ShowReadouts();
  void RestoreStepReso();

  core::Document& m_doc;
  int m_curve;
  core::AnimCurve m_working;
  int m_startStepReso;
  std::optional<core::EditScope> m_scope;
  CurveGraphView* m_graph;
  QSpinBox* m_stepReso;
  std::array<QLabel*, 6> m_t{};  // T0 and T5 stay empty
  std::array<QLabel*, 6> m_l{};
};

// Runs the dialog; true on OK. The editor's Curve 1..4 commands call it. With `place` the
// dialog opens where it was left the last time (the first time beside `parent`).
bool EditCurve(core::Document& doc, int curve, QWidget* parent, RememberedPlace* place = nullptr);

}  // namespace tool_windows
