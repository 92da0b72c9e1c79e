// The curve editor "Animation Curve": pointer sequences on the graph, OK as one undo
// step for the whole dialog (StepReso included), Cancel leaving the curve as it was.
#include "app/tool_windows/curve_editor_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <vector>

#include "app/tool_windows/curve_graph_view.h"
#include "tool_windows_test_support.h"

namespace tool_windows {
namespace {

// A 208-pixel graph: the area 4..204 gives 2 pixels per percent.
QPoint At(int T, int L) {
  return {4 + 2 * T, 204 - 2 * L};
}

struct Step {
  enum Kind { kPress, kMove, kRelease } kind;
  QPoint at;
};

void Play(CurveGraphView* graph, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    if (s.kind == Step::kPress) QTest::mousePress(graph, Qt::LeftButton, {}, s.at);
    if (s.kind == Step::kMove) QTest::mouseMove(graph, s.at);
    if (s.kind == Step::kRelease) QTest::mouseRelease(graph, Qt::LeftButton, {}, s.at);
  }
}

CurveEditorDialog* Show(core::Document& doc, int curve, std::unique_ptr<CurveEditorDialog>& holder) {
  holder = std::make_unique<CurveEditorDialog>(doc, curve);
  holder->Graph()->setFixedSize(208, 208);
  holder->show();
  return holder.get();
}

QPushButton* Button(QDialog* dialog, const QString& text) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

TEST(CurveEditor, PressAndDragSequences) {
  using S = Step;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> T, L;  // the six points afterwards
  };
  const Case cases[] = {
      {"a press on the line creates a point",
       {{S::kPress, At(50, 50)}, {S::kRelease, At(50, 50)}},
       {0, 50, -1, -1, -1, 100},
       {0, 50, -1, -1, -1, 100}},
      {"the new point follows the drag",
       {{S::kPress, At(50, 50)}, {S::kMove, At(40, 70)}, {S::kMove, At(30, 80)}, {S::kRelease, At(30, 80)}},
       {0, 30, -1, -1, -1, 100},
       {0, 80, -1, -1, -1, 100}},
      {"the first point moves only up and down, within 0..100",
       {{S::kPress, At(0, 0)}, {S::kMove, At(40, 50)}, {S::kMove, At(40, 130)}, {S::kRelease, At(40, 130)}},
       {0, -1, -1, -1, -1, 100},
       {100, -1, -1, -1, -1, 100}},
      {"a point dragged 6 percent beyond the edge is removed",
       {{S::kPress, At(50, 50)}, {S::kMove, At(106, 50)}, {S::kRelease, At(106, 50)}},
       {0, -1, -1, -1, -1, 100},
       {0, -1, -1, -1, -1, 100}},
      {"5 percent beyond the edge clamps to it",
       {{S::kPress, At(50, 50)}, {S::kMove, At(105, -5)}, {S::kRelease, At(105, -5)}},
       {0, 100, -1, -1, -1, 100},
       {0, 0, -1, -1, -1, 100}},
      {"a point made left of another takes the lower slot",
       {{S::kPress, At(50, 50)},
        {S::kRelease, At(50, 50)},
        {S::kPress, At(25, 25)},
        {S::kRelease, At(25, 25)}},
       {0, 25, 50, -1, -1, 100},
       {0, 25, 50, -1, -1, 100}},
      {"dragging a point past its neighbour reorders them",
       {{S::kPress, At(30, 30)},
        {S::kRelease, At(30, 30)},
        {S::kPress, At(60, 60)},
        {S::kRelease, At(60, 60)},
        {S::kPress, At(30, 30)},
        {S::kMove, At(80, 10)},
        {S::kRelease, At(80, 10)}},
       {0, 60, 80, -1, -1, 100},
       {0, 60, 10, -1, -1, 100}},
      {"a press away from the line does nothing",
       {{S::kPress, At(20, 80)}, {S::kMove, At(30, 90)}, {S::kRelease, At(30, 90)}},
       {0, -1, -1, -1, -1, 100},
       {0, -1, -1, -1, -1, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tooltest::TestDocument t;
    std::unique_ptr<CurveEditorDialog> holder;
    CurveEditorDialog* dialog = Show(t.doc, 3, holder);
    Play(dialog->Graph(), c.steps);
    EXPECT_EQ(std::vector<int>(std::begin(dialog->Working().T), std::end(dialog->Working().T)), c.T);
    EXPECT_EQ(std::vector<int>(std::begin(dialog->Working().L), std::end(dialog->Working().L)), c.L);
    EXPECT_EQ(dialog->Readout("L0"), QString::number(c.L[0]));
    EXPECT_EQ(dialog->Readout("T1"), c.T[1] < 0 ? QString() : QString::number(c.T[1]));
    // Nothing reaches the document before OK.
    EXPECT_EQ(t.doc.curves[3], core::AnimCurve());
    EXPECT_EQ(t.UndoSteps(), 0);
  }
}

TEST(CurveEditor, OkIsOneUndoStepForPointsAndStepReso) {
  tooltest::TestDocument t;
  t.doc.SetModified(false);
  std::unique_ptr<CurveEditorDialog> holder;
  CurveEditorDialog* dialog = Show(t.doc, 2, holder);

  dialog->StepReso()->setValue(4);
  dialog->StepReso()->setValue(5);
  EXPECT_EQ(t.doc.curves[2].StepReso, 5);  // written at once, drawn again
  const int renders = t.notifier.renders;
  Play(dialog->Graph(),
       {{Step::kPress, At(50, 50)}, {Step::kMove, At(40, 90)}, {Step::kRelease, At(40, 90)}});
  Play(dialog->Graph(),
       {{Step::kPress, At(70, 96)}, {Step::kMove, At(70, 20)}, {Step::kRelease, At(70, 20)}});
  QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_GT(t.notifier.renders, renders);
  EXPECT_TRUE(t.doc.modified);

  core::AnimCurve expected;
  expected.T[1] = 40, expected.L[1] = 90, expected.T[2] = 70, expected.L[2] = 20, expected.StepReso = 5;
  EXPECT_EQ(t.doc.curves[2], expected);
  EXPECT_EQ(t.UndoSteps(), 1);
  ASSERT_TRUE(t.doc.Undo().Undo(t.doc));
  EXPECT_EQ(t.doc.curves[2], core::AnimCurve());  // the StepReso before the dialog too
  EXPECT_FALSE(t.doc.modified);
  ASSERT_TRUE(t.doc.Undo().Redo(t.doc));
  EXPECT_EQ(t.doc.curves[2], expected);

  // OK without a change takes no step.
  CurveEditorDialog* again = Show(t.doc, 2, holder);
  again->accept();
  EXPECT_EQ(t.UndoSteps(), 1);
}

TEST(CurveEditor, CancelLeavesTheCurveAsItWas) {
  tooltest::TestDocument t;
  t.doc.curves[1].T[1] = 20;
  t.doc.curves[1].L[1] = 70;
  t.doc.curves[1].StepReso = 3;
  const core::AnimCurve start = t.doc.curves[1];
  for (const char* how : {"Cancel", "Escape", "destroyed"}) {
    SCOPED_TRACE(how);
    std::unique_ptr<CurveEditorDialog> holder;
    CurveEditorDialog* dialog = Show(t.doc, 1, holder);
    dialog->StepReso()->setValue(9);
    EXPECT_EQ(t.doc.curves[1].StepReso, 9);
    Play(dialog->Graph(),
         {{Step::kPress, At(20, 70)}, {Step::kMove, At(50, 10)}, {Step::kRelease, At(50, 10)}});
    if (QString(how) == "Cancel") QTest::mouseClick(Button(dialog, "Cancel"), Qt::LeftButton);
    if (QString(how) == "Escape") QTest::keyClick(dialog, Qt::Key_Escape);
    holder.reset();
    EXPECT_EQ(t.doc.curves[1], start);
  }
}

}  // namespace
}  // namespace tool_windows
