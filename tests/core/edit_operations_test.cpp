#include "core/edit_operations.h"
#include "core/edit_scope.h"

#include <gtest/gtest.h>

#include "core/clipboard.h"
#include "core/document.h"
#include "core/layer_clipboard.h"
#include "core/notifier.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "core/undo_ring.h"
#include "layer_fields_util.h"

namespace core {
namespace {

using testing::AllFieldsChanged;
using testing::DifferingFields;

// Counts render requests and checks that none arrives while the document lock is held.
struct RenderProbe : Notifier {
  void RequestRender() override {
    ++renders;
    std::unique_lock<std::recursive_mutex> lock(RenderLock(*doc), std::try_to_lock);
    lockedAtRequest = lockedAtRequest || !lock.owns_lock();
  }
  const Document* doc = nullptr;
  int renders = 0;
  bool lockedAtRequest = false;
};

// A design whose layers are named "1", "2", ... so moves are easy to read.
struct EditOperationsTest : ::testing::Test {
  void SetUp() override {
    doc.prompt = &prompt;
    doc.clipboard = &clipboard;
    doc.notifier = &probe;
    probe.doc = &doc;
    doc.NewDesign();
    Rename();
    doc.Undo().Reset();
  }
  void Rename() {
    for (int i = 0; i < doc.LayerCount(); ++i) doc.LayerAt(i)->Name = QString::number(i + 1);
  }
  QString Names() const {
    QString s;
    for (const auto& l : doc.layers) s += l->Name.isEmpty() ? QString("_") : l->Name;
    return s;
  }
  // The operation ended as every changing operation must.
  void ExpectFinished(int renders = 1) {
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(probe.renders, renders);
    EXPECT_FALSE(probe.lockedAtRequest) << "render request made under the lock";
  }
  Document doc;
  RecordingPrompt prompt;
  MemoryClipboard clipboard;
  RenderProbe probe;
};

TEST_F(EditOperationsTest, InsertAtCurrentOrAtOneWhenNoneIsCurrent) {
  doc.currentLayer = 2;
  ASSERT_TRUE(InsertLayer(doc));
  EXPECT_EQ(Names(), "1_23");
  EXPECT_EQ(doc.currentLayer, 2);
  ExpectFinished();
  EXPECT_TRUE(doc.Undo().CanUndo());

  doc.currentLayer = 0;
  ASSERT_TRUE(InsertLayer(doc));
  EXPECT_EQ(Names(), "_1_23");
  EXPECT_EQ(doc.currentLayer, 1);
}

TEST_F(EditOperationsTest, InsertRefusedAt99LayersWithoutSnapshot) {
  while (doc.LayerCount() < kMaxLayers) doc.AppendLayer();
  doc.Undo().Reset();
  EXPECT_FALSE(InsertLayer(doc));
  EXPECT_FALSE(DuplicateLayer(doc));
  EXPECT_EQ(doc.LayerCount(), kMaxLayers);
  EXPECT_EQ(prompt.messages, QStringList({"Can't add more layer", "Can't add more layer"}));
  EXPECT_FALSE(doc.Undo().CanUndo());
  EXPECT_FALSE(doc.modified);
}

TEST_F(EditOperationsTest, DeleteChoosesTheNextCurrentLayer) {
  struct Case {
    int current;
    bool answer;
    QString names;
    int currentAfter;
  };
  const Case cases[] = {
      {3, true, "12", 2},  // the last one: the new last layer
      {1, true, "23", 1},  // the one that moved into the place
      {2, true, "13", 2},
      {2, false, "123", 2},  // Cancel
  };
  for (const Case& c : cases) {
    SetUp();
    prompt.answers = {c.answer};
    doc.currentLayer = c.current;
    EXPECT_EQ(DeleteLayer(doc, true), c.answer);
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(doc.currentLayer, c.currentAfter);
    EXPECT_EQ(prompt.questions.last(), "Delete Layer. Are you sure?");
  }
  SetUp();
  doc.ClearLayers();
  doc.AppendLayer();
  doc.currentLayer = 1;
  EXPECT_TRUE(DeleteLayer(doc, false));
  EXPECT_EQ(doc.LayerCount(), 0);
  EXPECT_EQ(doc.currentLayer, 0);
  EXPECT_FALSE(DeleteLayer(doc, false));
}

TEST_F(EditOperationsTest, MovesCarryVisibility) {
  for (int i = 0; i < 2; ++i) doc.AppendLayer();
  Rename();
  doc.prefs.styles.visibility[0][1] = 0;  // layer "2"
  doc.currentLayer = 2;
  ASSERT_TRUE(MoveLayerTo(doc, 5));
  EXPECT_EQ(Names(), "13452");
  EXPECT_EQ(doc.currentLayer, 5);
  EXPECT_EQ(doc.prefs.styles.visibility[0][4], 0);
  EXPECT_EQ(doc.prefs.styles.visibility[0][1], 1);
  ExpectFinished();
  ASSERT_TRUE(MoveLayerDown(doc));
  EXPECT_EQ(Names(), "13425");
  EXPECT_EQ(doc.currentLayer, 4);
  ASSERT_TRUE(MoveLayerUp(doc));
  EXPECT_EQ(Names(), "13452");
  EXPECT_FALSE(MoveLayerUp(doc)) << "already at the top";
  EXPECT_FALSE(MoveLayerTo(doc, 0));
  EXPECT_FALSE(MoveLayerTo(doc, 6));
  EXPECT_FALSE(MoveLayerTo(doc, 5)) << "the current number itself";
}

TEST_F(EditOperationsTest, ToggleVisibleTouchesOnlyTheCurrentStyle) {
  doc.prefs.styles.Styles = 2;
  doc.prefs.styles.CurrentStyle = 1;
  doc.currentLayer = 2;
  doc.LayerAt(1)->Dirty = 0;
  ASSERT_TRUE(ToggleVisible(doc));
  EXPECT_EQ(doc.prefs.styles.visibility[1][1], 0);
  EXPECT_EQ(doc.prefs.styles.visibility[0][1], 1);
  EXPECT_EQ(doc.LayerAt(1)->Dirty, 1);
  ExpectFinished();
  ASSERT_TRUE(ToggleSolo(doc));
  EXPECT_EQ(doc.LayerAt(1)->VisibleSolo, 1);
  ASSERT_TRUE(ToggleSolo(doc));
  EXPECT_EQ(doc.LayerAt(1)->VisibleSolo, 0);
}

TEST_F(EditOperationsTest, RenameCutsAndDirtiesNothing) {
  doc.currentLayer = 1;
  for (auto& l : doc.layers) l->Dirty = 0;
  ASSERT_TRUE(RenameLayer(doc, QString(40, 'n')));
  EXPECT_EQ(doc.LayerAt(0)->Name, QString(31, 'n'));
  EXPECT_TRUE(doc.modified);
  for (const auto& l : doc.layers) EXPECT_EQ(l->Dirty, 0) << "a name is not drawn";
  EXPECT_TRUE(doc.Undo().CanUndo());
}

TEST_F(EditOperationsTest, DuplicateCopiesEverythingAndOverwritesTheClipboard) {
  clipboard.SetLayerBlock("something else");
  Layer& src = *doc.LayerAt(1);
  src.Params() = AllFieldsChanged();
  src.ImageSurface.Allocate(3, 2);
  src.ImageSurface.Fill(0x80112233u);
  src.PictureFrameWidth = 3;
  doc.prefs.styles.visibility[7][1] = 0;
  doc.currentLayer = 2;
  ASSERT_TRUE(DuplicateLayer(doc));
  ASSERT_EQ(doc.LayerCount(), 4);
  EXPECT_EQ(doc.currentLayer, 2);
  const Layer& copy = *doc.LayerAt(1);
  EXPECT_EQ(copy.Params(), doc.LayerAt(2)->Params());
  EXPECT_EQ(copy.ImageSurface.pixels, doc.LayerAt(2)->ImageSurface.pixels);
  EXPECT_EQ(copy.PictureFrameWidth, 3);
  EXPECT_EQ(doc.prefs.styles.visibility[7][1], 0);
  EXPECT_EQ(doc.prefs.styles.visibility[7][2], 0);
  EXPECT_NE(clipboard.LayerBlock(), QByteArray("something else"));
  EXPECT_TRUE(ParseLayerBlock(*clipboard.LayerBlock()));
  ExpectFinished();
  doc.Undo().Undo(doc);
  EXPECT_EQ(doc.LayerCount(), 3) << "one undo step";
}

TEST_F(EditOperationsTest, EachPasteCopiesExactlyItsGroups) {
  const LayerParams src = AllFieldsChanged(1);
  const LayerParams dst = AllFieldsChanged(2);
  doc.LayerAt(0)->Params() = src;
  doc.currentLayer = 1;
  ASSERT_TRUE(CopyLayer(doc));

  auto pasteInto = [&](bool (*op)(Document&)) {
    doc.LayerAt(2)->Params() = dst;
    doc.currentLayer = 3;
    EXPECT_TRUE(op(doc));
    return doc.LayerAt(2)->Params();
  };
  const LayerParams all = pasteInto(PasteLayer);
  const LayerParams effects = pasteInto(PasteEffects);
  const LayerParams primitive = pasteInto(PastePrimitive);
  const LayerParams colour = pasteInto(PastePrimitiveColor);
  EXPECT_EQ(all, src);
  EXPECT_EQ(colour.ColR, src.ColR);
  EXPECT_EQ(DifferingFields(colour, dst).size(), 3u);
  EXPECT_EQ(effects.Zoom, src.Zoom);
  EXPECT_EQ(effects.LightDirE, src.LightDirE);
  EXPECT_EQ(effects.Antialias, src.Antialias);
  EXPECT_EQ(effects.PrimFile, dst.PrimFile);
  EXPECT_EQ(primitive.Primitive, src.Primitive);
  EXPECT_EQ(primitive.PrimText, src.PrimText);
  EXPECT_EQ(primitive.Zoom, dst.Zoom);
  // Effects and primitive split the record between them, apart from Name and solo.
  const std::vector<QVariant> fs = testing::Fields(src), fd = testing::Fields(dst);
  const std::vector<QVariant> fe = testing::Fields(effects), fp = testing::Fields(primitive);
  int neither = 0;
  for (size_t i = 0; i < fs.size(); ++i) {
    const bool byEffects = fe[i] == fs[i], byPrimitive = fp[i] == fs[i];
    EXPECT_FALSE(byEffects && byPrimitive) << "field " << i << " pasted by both";
    EXPECT_TRUE(byEffects ? fe[i] != fd[i] : fe[i] == fd[i]);
    neither += !byEffects && !byPrimitive;
  }
  EXPECT_EQ(neither, 2);
  EXPECT_EQ(primitive.Name, dst.Name);
  EXPECT_EQ(primitive.VisibleSolo, dst.VisibleSolo);
}

TEST_F(EditOperationsTest, PasteFallsBackToTheLastCopiedBlock) {
  doc.LayerAt(0)->ColG = 77;
  doc.currentLayer = 1;
  CopyLayer(doc);
  clipboard.Clear();
  doc.currentLayer = 2;
  ASSERT_TRUE(PastePrimitiveColor(doc));
  EXPECT_EQ(doc.LayerAt(1)->ColG, 77);
  clipboard.SetLayerBlock("garbage");  // not a block of ours: the kept block is used
  doc.LayerAt(1)->ColG = 0;
  ASSERT_TRUE(PastePrimitiveColor(doc));
  EXPECT_EQ(doc.LayerAt(1)->ColG, 77);
  doc.currentLayer = 0;
  EXPECT_FALSE(PasteLayer(doc)) << "no current layer";
  EXPECT_FALSE(CopyLayer(doc));
  Document empty;
  empty.NewDesign();
  EXPECT_FALSE(PasteLayer(empty)) << "nothing ever copied";
  EXPECT_FALSE(empty.Undo().CanUndo());
}

TEST_F(EditOperationsTest, PastePrimitiveReloadsImageLayers) {
  int reloads = 0;
  doc.reloadLayerImage = [&](Document&, Layer& l) {
    ++reloads;
    EXPECT_EQ(l.PrimFile, "pic.png");
    return true;
  };
  doc.LayerAt(0)->Primitive = kPrimImage;
  doc.LayerAt(0)->PrimFile = "pic.png";
  doc.currentLayer = 1;
  CopyLayer(doc);
  doc.currentLayer = 2;
  PastePrimitive(doc);
  EXPECT_EQ(reloads, 1);
  PasteEffects(doc);
  EXPECT_EQ(reloads, 1);
}

TEST_F(EditOperationsTest, NewDocumentAsksWhenModified) {
  doc.AppendLayer();
  doc.SetModified(true);
  prompt.answers = {false};
  EXPECT_FALSE(NewDocument(doc));
  EXPECT_EQ(doc.LayerCount(), 4);
  EXPECT_EQ(prompt.questions, QStringList{"File Not Saved. Are you sure?"});
  doc.curves[1].StepReso = 3;
  doc.palette.Col[0] = 5;
  doc.filePath = "a.pvrl";
  ASSERT_TRUE(NewDocument(doc));
  EXPECT_EQ(doc.LayerCount(), 3);
  EXPECT_EQ(doc.currentLayer, 1);
  EXPECT_FALSE(doc.modified);
  EXPECT_TRUE(doc.filePath.isEmpty());
  EXPECT_EQ(doc.palette, Palette());
  EXPECT_EQ(doc.curves[1].StepReso, 3);
  // Undo brings the old design back; the palette registers are not part of undo states.
  doc.palette.Col[1] = 7;  // a colour registered after New
  doc.Undo().Undo(doc);
  EXPECT_EQ(doc.LayerCount(), 4);
  EXPECT_EQ(doc.filePath, "a.pvrl");
  EXPECT_EQ(doc.palette.Col[0], Palette().Col[0]);
  EXPECT_EQ(doc.palette.Col[1], 7);
}

TEST_F(EditOperationsTest, CurveEditorOkIsOneUndoableEdit) {
  AnimCurve edited;
  edited.T[1] = 30;
  edited.L[1] = 80;
  edited.T[5] = 55;  // the end points keep their times whatever the editor sends
  EXPECT_FALSE(SetCurvePoints(doc, 0, edited)) << "the linear curve is never edited";
  EXPECT_FALSE(SetCurvePoints(doc, 5, edited));
  ASSERT_TRUE(SetCurvePoints(doc, 2, edited));
  EXPECT_EQ(doc.curves[2].T[1], 30);
  EXPECT_EQ(doc.curves[2].L[1], 80);
  EXPECT_EQ(doc.curves[2].T[5], 100);
  ExpectFinished();
  doc.Undo().Undo(doc);
  EXPECT_EQ(doc.curves[2], AnimCurve());
}

TEST_F(EditOperationsTest, CurveDialogWithItsStepResoIsOneUndoStep) {
  // OK: StepReso written as it changed, then the points; one Undo takes back both.
  {
    EditScope dialog(doc);
    EXPECT_TRUE(SetCurveStepReso(doc, 1, 5));
    EXPECT_TRUE(SetCurveStepReso(doc, 1, 300));
    EXPECT_EQ(doc.curves[1].StepReso, 200);
    AnimCurve edited;
    edited.T[1] = 50;
    edited.L[1] = 10;
    SetCurvePoints(doc, 1, edited);
  }
  doc.Undo().Undo(doc);
  EXPECT_EQ(doc.curves[1], AnimCurve());
  // Cancel: the starting StepReso is written back.
  {
    EditScope dialog(doc);
    SetCurveStepReso(doc, 1, 7);
    SetCurveStepReso(doc, 1, 0);
  }
  EXPECT_EQ(doc.curves[1].StepReso, 0);
  EXPECT_FALSE(SetCurveStepReso(doc, 0, 3)) << "the linear curve is never edited";
}

TEST(LayerBlockTest, RoundTripAndMalformedBlocks) {
  Document doc;
  doc.NewDesign();
  Layer& l = *doc.LayerAt(1);
  l.Params() = AllFieldsChanged();
  l.PrimText = QString(3000, 'x');  // longer than the fixed text area
  l.ImageSurface.Allocate(2, 3);
  for (size_t i = 0; i < l.ImageSurface.pixels.size(); ++i) l.ImageSurface.pixels[i] = 0x01020304u * (i + 1);
  l.PictureFrameHeight = 1;
  l.ImageHasAlpha = 1;
  doc.prefs.styles.visibility[31][1] = 0;
  const QByteArray bytes = BuildLayerBlock(doc, 1);
  const auto block = ParseLayerBlock(bytes);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->params, l.Params());
  EXPECT_EQ(block->visibility[31], 0);
  EXPECT_EQ(block->visibility[0], 1);
  ASSERT_TRUE(block->hasImage);
  EXPECT_EQ(block->image.pixels, l.ImageSurface.pixels);
  EXPECT_EQ(block->pictureFrameHeight, 1);
  EXPECT_EQ(block->imageHasAlpha, 1);

  // Every truncation and a few corruptions are refused without reading past the end.
  for (qsizetype n = 0; n < bytes.size(); n += 97) EXPECT_FALSE(ParseLayerBlock(bytes.left(n))) << n;
  EXPECT_FALSE(ParseLayerBlock(bytes + QByteArray(1, '\0'))) << "trailing byte";
  QByteArray badTag = bytes;
  badTag[0] = 'X';
  EXPECT_FALSE(ParseLayerBlock(badTag));
  QByteArray hugeText = bytes;
  const qsizetype nameLength = 8;  // after tag and version: the Name's unit count
  hugeText[nameLength + 3] = '\x7f';
  EXPECT_FALSE(ParseLayerBlock(hugeText));

  // Without a picture the block ends after the text areas.
  l.ImageSurface.Release();
  const auto plain = ParseLayerBlock(BuildLayerBlock(doc, 1));
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->hasImage);
}

TEST_F(EditOperationsTest, PrefsApplyShowsEveryValueAtItsNearestLimit) {
  struct Case {
    int32_t size, preview, render, over, align;
    int32_t wantSize, wantPreview, wantRender, wantOver, wantAlign;
    bool clamped;
  };
  const Case cases[] = {
      {0, 0, 0, -1, -1, 1, 1, 1, 0, 0, true},
      {1, 1, 1, 0, 0, 1, 1, 1, 0, 0, false},
      {1000, 1000, 5000, 2, 1, 1000, 1000, 5000, 2, 1, false},
      {1001, 1001, -7, 3, 2, 1000, 1000, 1, 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    doc.prefs.OutputSizeX() = doc.prefs.OutputSizeY() = c.size;
    doc.prefs.PreviewFrames = c.preview;
    doc.prefs.RenderFrames = c.render;
    doc.prefs.OverSampling = c.over;
    doc.prefs.AlignHorizontal = c.align;
    doc.SetModified(false);
    for (auto& l : doc.layers) l->Dirty = 0;
    const int undo = doc.Undo().current();
    EXPECT_EQ(ApplyPrefsLimits(doc), c.clamped);
    const Prefs& p = doc.prefs;
    EXPECT_EQ(p.OutputSizeX(), c.wantSize);
    EXPECT_EQ(p.OutputSizeY(), c.wantSize);
    EXPECT_EQ(p.PreviewFrames, c.wantPreview);
    EXPECT_EQ(p.RenderFrames, c.wantRender);
    EXPECT_EQ(p.OverSampling, c.wantOver);
    EXPECT_EQ(p.AlignHorizontal, c.wantAlign);
    EXPECT_TRUE(doc.modified);
    for (const auto& l : doc.layers) EXPECT_EQ(l->Dirty, 1);
    EXPECT_EQ(doc.Undo().current() != undo, c.clamped) << "a clamp is an undoable change";
  }
}

TEST_F(EditOperationsTest, ToggleAndMoveAnyRowKeepTheSelection) {
  doc.currentLayer = 1;
  ASSERT_TRUE(ToggleVisibleAt(doc, 3));
  EXPECT_EQ(doc.Visible(2), 0);
  ASSERT_TRUE(ToggleSoloAt(doc, 2));
  EXPECT_EQ(doc.LayerAt(1)->VisibleSolo, 1);
  EXPECT_EQ(doc.currentLayer, 1) << "a click in the mark columns does not select";
  ASSERT_TRUE(MoveLayer(doc, 3, 1));  // "3" to the background, under the selected "1"
  EXPECT_EQ(Names(), "312");
  EXPECT_EQ(doc.currentLayer, 2) << "the selection follows its layer";
  EXPECT_EQ(doc.Visible(0), 0) << "the visibility column moves with the layer";
  ASSERT_TRUE(MoveLayer(doc, 2, 3));  // the selected layer itself
  EXPECT_EQ(Names(), "321");
  EXPECT_EQ(doc.currentLayer, 3);
  EXPECT_FALSE(MoveLayer(doc, 4, 1));
  EXPECT_FALSE(ToggleVisibleAt(doc, 0));
}

}  // namespace
}  // namespace core
