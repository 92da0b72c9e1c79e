#include "core/undo_ring.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/document.h"
#include "core/edit_operations.h"
#include "core/edit_scope.h"
#include "core/param_access.h"
#include "core/style_operations.h"
#include "core/value_edit.h"
#include "layer_fields_util.h"

namespace core {
namespace {

// One edit: a snapshot, then a change of layer 1's Zoom to value.
void Edit(Document& doc, float value) {
  doc.Undo().Snapshot(doc);
  doc.LayerAt(0)->Zoom.v1 = value;
  doc.SetModified(true);
}

struct UndoFixture : ::testing::Test {
  void SetUp() override {
    doc.NewDesign();
    doc.Undo().Reset();
  }
  float Zoom() { return doc.LayerAt(0)->Zoom.v1; }
  Document doc;
};

TEST_F(UndoFixture, UndoRedoStepThroughStates) {
  Edit(doc, 1);
  Edit(doc, 2);
  Edit(doc, 3);
  ASSERT_TRUE(doc.Undo().Undo(doc));
  EXPECT_EQ(Zoom(), 2);
  ASSERT_TRUE(doc.Undo().Undo(doc));
  EXPECT_EQ(Zoom(), 1);
  ASSERT_TRUE(doc.Undo().Undo(doc));
  EXPECT_EQ(Zoom(), 100);
  EXPECT_FALSE(doc.modified) << "the modified flag comes back too";
  EXPECT_FALSE(doc.Undo().Undo(doc));
  ASSERT_TRUE(doc.Undo().Redo(doc));
  ASSERT_TRUE(doc.Undo().Redo(doc));
  ASSERT_TRUE(doc.Undo().Redo(doc));
  EXPECT_EQ(Zoom(), 3) << "Redo returns exactly to the state before the first Undo";
  EXPECT_FALSE(doc.Undo().Redo(doc));
}

TEST_F(UndoFixture, SeventeenEditsKeepSixteenStates) {
  for (int i = 1; i <= 17; ++i) Edit(doc, static_cast<float>(i));
  int undone = 0;
  for (int i = 0; i < 17; ++i) undone += doc.Undo().Undo(doc);
  EXPECT_EQ(undone, 15);
  EXPECT_EQ(Zoom(), 2) << "one slot holds the live state, so 15 steps back reach the second edit";
}

TEST_F(UndoFixture, NewEditAfterUndoClearsRedo) {
  Edit(doc, 1);
  Edit(doc, 2);
  doc.Undo().Undo(doc);
  Edit(doc, 5);
  EXPECT_FALSE(doc.Undo().Redo(doc));
  EXPECT_EQ(Zoom(), 5);
  doc.Undo().Undo(doc);
  EXPECT_EQ(Zoom(), 1);
}

TEST_F(UndoFixture, AScopeIsOneStepHoweverManyWritesAndScopesItHolds) {
  Edit(doc, 1);
  const int current = doc.Undo().current();
  {
    EditScope run(doc);  // a plug-in run
    for (int i = 0; i < 100; ++i) {
      EditScope gesture(doc);  // nested scopes join the run
      ASSERT_TRUE(EditValue(doc, u"Layer2.Alpha1", QString::number(i))->changed);
      EditValue(doc, u"Layer1.Zoom1", QString::number(200 + i));
    }
    InsertLayer(doc);
  }
  EXPECT_EQ(doc.Undo().current(), (current + 1) % kUndoSlots) << "one state for the whole run";
  doc.Undo().Undo(doc);
  EXPECT_EQ(doc.LayerCount(), 3);
  EXPECT_EQ(doc.LayerAt(1)->Alpha.v1, 100);
  EXPECT_EQ(Zoom(), 1);

  // A scope in which nothing changes leaves no undo state; the next scope starts afresh.
  const int before = doc.Undo().current();
  {
    EditScope idle(doc);
    EXPECT_FALSE(EditValue(doc, u"Layer1.Zoom1", u"1")->changed);
  }
  EXPECT_EQ(doc.Undo().current(), before);
  {
    EditScope next(doc);
    EditValue(doc, u"Layer1.Zoom1", u"7");
  }
  doc.Undo().Undo(doc);
  EXPECT_EQ(Zoom(), 1);
}

TEST_F(UndoFixture, RestoresLayerArrayPrefsAndCurvesExactly) {
  int reloads = 0;
  doc.reloadLayerImage = [&](Document&, Layer& l) {
    ++reloads;
    l.ImageSurface.Allocate(1, 1);
    return true;
  };
  doc.LayerAt(0)->Params() = testing::AllFieldsChanged(3);
  doc.LayerAt(1)->Primitive = kPrimImage;
  doc.prefs.styles.Styles = 3;
  doc.prefs.styles.names[2] = "small";
  doc.prefs.styles.visibility[2][0] = 0;
  doc.curves[4].T[1] = 40;
  doc.filePath = "d.pvrl";
  doc.currentLayer = 2;
  std::vector<LayerParams> before;
  for (auto& l : doc.layers) before.push_back(l->Params());
  const Prefs prefsBefore = doc.prefs;

  doc.Undo().Snapshot(doc);
  doc.currentLayer = 1;
  DeleteLayer(doc, false);  // takes its own snapshot
  doc.prefs.styles.Styles = 1;
  doc.curves[4].T[1] = -1;
  doc.filePath.clear();
  doc.Undo().Undo(doc);
  doc.Undo().Undo(doc);

  ASSERT_EQ(doc.LayerCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(doc.LayerAt(i)->Params(), before[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(doc.LayerAt(i)->index, i);
    EXPECT_EQ(doc.LayerAt(i)->Dirty, 1);
  }
  EXPECT_EQ(doc.prefs, prefsBefore);
  EXPECT_EQ(doc.curves[4].T[1], 40);
  EXPECT_EQ(doc.filePath, "d.pvrl");
  EXPECT_EQ(doc.currentLayer, 2);
  EXPECT_FALSE(doc.Restoring());
  EXPECT_GE(reloads, 1) << "the Image layer's picture is reloaded from its file";
  EXPECT_FALSE(doc.LayerAt(1)->ImageSurface.Empty());
}

// Undo and Redo render again only what differs from the state they leave: after each
// kind of edit, the layers marked dirty (1-based numbers; every layer for a change of the
// frame geometry or of a curve).
TEST_F(UndoFixture, RestoringMarksDirtyOnlyWhatDiffers) {
  struct Case {
    const char* edit;
    std::function<void(Document&)> make;
    std::vector<int> dirty;
  };
  const std::vector<Case> cases = {
      {"a layer's zoom", [](Document& d) { EditValue(d, u"Layer2.Zoom1", u"40"); }, {2}},
      {"a layer's name",
       [](Document& d) {
         d.currentLayer = 2;
         RenameLayer(d, QStringLiteral("renamed"));
       },
       {}},
      {"visibility", [](Document& d) { ToggleVisibleAt(d, 3); }, {3}},
      {"solo", [](Document& d) { ToggleSoloAt(d, 1); }, {1}},
      {"the output size", [](Document& d) { EditValue(d, u"Prefs.OutputSizeX", u"48"); }, {1, 2, 3}},
      {"the frame duration",
       [](Document& d) {
         d.Undo().Snapshot(d);
         d.prefs.AnimDuration = 70;
       },
       {}},
      {"a curve",
       [](Document& d) {
         AnimCurve edited = d.curves[2];
         edited.T[1] = 30;
         edited.L[1] = 60;
         SetCurvePoints(d, 2, edited);
       },
       {1, 2, 3}},
      {"a move", [](Document& d) { MoveLayer(d, 1, 3); }, {1, 2, 3}},
      {"a deletion",
       [](Document& d) {
         d.currentLayer = 2;
         DeleteLayer(d, false);
       },
       {2, 3}},
      {"a new style", [](Document& d) { AddStyle(d); }, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    doc.NewDesign();
    doc.Undo().Reset();
    for (int i = 0; i < 3; ++i) doc.LayerAt(i)->Zoom = {10.0f * (i + 1), 10.0f * (i + 1), 0, 0};
    c.make(doc);
    for (const bool undo : {true, false}) {
      for (auto& l : doc.layers) l->Dirty = 0;
      ASSERT_TRUE(undo ? doc.Undo().Undo(doc) : doc.Undo().Redo(doc)) << c.edit;
      std::vector<int> dirty;
      for (auto& l : doc.layers)
        if (l->Dirty != 0) dirty.push_back(l->index + 1);
      // Redo after a deletion restores two layers: only the second position differs then.
      const std::vector<int> expected =
          !undo && c.dirty == std::vector<int>{2, 3} ? std::vector<int>{2} : c.dirty;
      EXPECT_EQ(dirty, expected) << (undo ? "undo of " : "redo of ") << c.edit;
    }
  }
}

TEST_F(UndoFixture, ResetEmptiesTheRing) {
  Edit(doc, 1);
  doc.Undo().Reset();
  EXPECT_FALSE(doc.Undo().Undo(doc));
  EXPECT_EQ(Zoom(), 1);
}

// Sixteen states of a full 99-layer design: parameters only, no pixels.
TEST(UndoRingMemoryTest, SixteenFullStatesStaySmall) {
  Document doc;
  while (doc.LayerCount() < kMaxLayers) {
    Layer* l = doc.AppendLayer();
    l->Name = "layer";
    l->PrimText = QString(200, 't');
    l->StripBitmap.Allocate(64, 64 * 31);  // pixels must not enter the snapshots
  }
  for (int i = 0; i < kUndoSlots; ++i) {
    doc.Undo().Snapshot(doc);
    doc.LayerAt(0)->Zoom.v1 = static_cast<float>(i);
  }
  const size_t bytes = doc.Undo().MemoryBytes();
  std::printf("undo ring, 16 states x 99 layers: %zu bytes (LayerParams %zu bytes)\n", bytes,
              sizeof(LayerParams));
  EXPECT_LT(bytes, size_t{4} << 20) << "a single strip bitmap would be 0.5 MB per layer";
}

}  // namespace
}  // namespace core
