// The one value-edit operation: what it marks dirty, the modified flag, the undo step,
// the notifications, and that it does nothing while a restore runs or when the value
// stays the same.
#include "core/value_edit.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/document.h"
#include "core/field_table.h"
#include "core/notifier.h"
#include "core/undo_ring.h"
#include "support/change_log.h"

namespace core {
namespace {

struct Recorder : Notifier {
  void RequestRender() override { ++renders; }
  int renders = 0;
};

struct ValueEditTest : ::testing::Test {
  void SetUp() override {
    doc.NewDesign();
    doc.notifier = &recorder;
    for (auto& l : doc.layers) {
      l->Primitive = kPrimCircle;
      l->SourceBitmap.Allocate(1, 1);  // so Enable can be 1
    }
    doc.ComputeAllEnable();
    Clean();
  }
  void Clean() {
    for (auto& l : doc.layers) l->Dirty = 0;
    doc.modified = false;
    doc.Undo().Reset();
    recorder = Recorder();
  }
  std::vector<int> Dirty() const {
    std::vector<int> d;
    for (const auto& l : doc.layers) d.push_back(l->Dirty);
    return d;
  }
  // An edit of a layer row as a panel makes it.
  void PanelLikeEdit(const char* field, const char* value, int layer) {
    const LayerField* row = FindLayerField(QString::fromLatin1(field));
    ASSERT_NE(row, nullptr);
    for (auto& l : doc.layers) l->Dirty = 0;
    recorder = Recorder();
    const std::optional<ResolvedParam> param = BindField(doc, layer, *row);
    ASSERT_TRUE(param);
    const QString text = QString::fromLatin1(value);
    const ConvertedValue v = row->type == FieldType::kText    ? TextValue(text)
                             : row->type == FieldType::kFloat ? FloatValue(text.toFloat())
                                                              : IntValue(text.toInt());
    EXPECT_TRUE(EditValue(doc, *param, v));
  }
  Document doc;
  Recorder recorder;
};

TEST_F(ValueEditTest, MarksWhatTheValueAffects) {
  struct Case {
    const char* key;
    const char* value;
    std::vector<int> dirty;
    std::vector<int> enable;  // after the edit
    const char* change;       // the one change posted
  };
  const Case cases[] = {
      {"Prefs.OutputSizeX", "64", {1, 1, 1}, {1, 1, 1}, "prefs"},  // geometry: every layer
      {"Prefs.RenderFrames", "7", {1, 1, 1}, {1, 1, 1}, "prefs"},
      {"Prefs.BgColor", "255", {0, 0, 0}, {1, 1, 1}, "prefs"},               // drawn by the view only
      {"Layer2.Color", "65280", {0, 1, 0}, {1, 1, 1}, "layer 2 primitive"},  // that layer
      {"Layer2.Zoom1", "50", {0, 1, 0}, {1, 1, 1}, "layer 2 layout"},
      {"Layer3.Text", "(1:9)", {0, 0, 1}, {1, 1, 1}, "layer 3 primitive"},
      {"Layer1.Visible", "0", {1, 0, 0}, {0, 1, 1}, "layer 1 visibility"},  // which layers take part
      {"Layer2.VisibleSolo", "1", {0, 1, 0}, {0, 1, 0}, "layer 2 visibility"},
      {"Layer1.PrimGridSize", "8", {0, 0, 0}, {1, 1, 1}, "layer 1 primitive"},  // the shape editor only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SetUp();
    testing::ChangeLog log(doc);
    const int undoBefore = doc.Undo().current();
    const auto r = EditValue(doc, QString::fromLatin1(c.key), QString::fromLatin1(c.value));
    ASSERT_TRUE(r && r->changed);
    EXPECT_EQ(Dirty(), c.dirty);
    std::vector<int> enable;
    for (const auto& l : doc.layers) enable.push_back(l->Enable);
    EXPECT_EQ(enable, c.enable);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.Undo().current(), undoBefore + 1) << "one undo step";
    EXPECT_EQ(recorder.renders, 1);
    EXPECT_EQ(log.lines, (QStringList{QString::fromLatin1(c.change), "modified"}));

    // Undo brings the old value back.
    const QString key = QString::fromLatin1(c.key);
    ASSERT_TRUE(doc.Undo().Undo(doc));
    EXPECT_NE(GetValue(doc, key), QString::fromLatin1(c.value));
  }
}

// A picture's file, frame count and layout load an Image layer's picture again, the
// background file the background picture, inside the value's own edit (one render request,
// the layer still marked dirty); other values and other primitives load nothing.
TEST_F(ValueEditTest, ValuesThatNeedAPictureLoadItInTheSameEdit) {
  int pictures = 0, backgrounds = 0;
  doc.reloadLayerImage = [&](Document& d, Layer& l) {
    (void)d;
    EXPECT_EQ(l.PrimFile, "b.png") << "after the value is stored";
    ++pictures;
    return true;
  };
  doc.reloadBackground = [&](Document&) { ++backgrounds; };
  doc.LayerAt(1)->Primitive = kPrimImage;
  const Layer& image = *doc.LayerAt(1);
  PanelLikeEdit("PrimFile", "b.png", 2);
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(image.Dirty, 1);
  EXPECT_EQ(recorder.renders, 1);
  PanelLikeEdit("PrimFrames", "4", 2);
  PanelLikeEdit("PrimAlign", "1", 2);
  EXPECT_EQ(pictures, 3);
  PanelLikeEdit("PrimFile", "b.png", 1);  // not an Image layer
  PanelLikeEdit("Zoom1", "50", 2);
  EXPECT_EQ(pictures, 3);
  EXPECT_EQ(backgrounds, 0);
  ASSERT_TRUE(EditValue(doc, BindField(doc, PrefsFieldOf(PrefsFieldId::kBgFile)), TextValue("bg.png")));
  EXPECT_EQ(backgrounds, 1);
}

TEST_F(ValueEditTest, GeometryFollowsAGeometryValue) {
  ASSERT_TRUE(EditValue(doc, u"Prefs.OutputSizeY", u"48")->changed);
  EXPECT_EQ(doc.prefs.WorkFrameHeight, 48);
  EXPECT_EQ(doc.prefs.StripHeight, 48 * doc.prefs.FrameCount);
}

TEST_F(ValueEditTest, NothingWhileRestoringOrWhenTheValueStays) {
  const uint64_t generation = doc.EditGeneration();
  {
    const Document::RestoreScope restoring(doc);
    EXPECT_FALSE(EditValue(doc, u"Layer1.Zoom1", u"50")->changed);
  }
  EXPECT_FALSE(EditValue(doc, u"Layer1.Zoom1", u"100")->changed) << "100 is stored already";
  EXPECT_FALSE(EditValue(doc, u"Layer1.Primitive", u"circle")->changed) << "no such name";
  EXPECT_FALSE(EditValue(doc, u"Prefs.Layers", u"5")->changed) << "read only";
  EXPECT_FALSE(EditValue(doc, u"Layer9.Zoom1", u"5")) << "no layer 9";
  EXPECT_EQ(doc.LayerAt(0)->Zoom.v1, 100.0f);
  EXPECT_EQ(Dirty(), (std::vector<int>{0, 0, 0}));
  EXPECT_FALSE(doc.modified);
  EXPECT_FALSE(doc.Undo().CanUndo());
  EXPECT_EQ(recorder.renders, 0);
  EXPECT_EQ(doc.EditGeneration(), generation) << "no render pass is stopped for nothing";

  EditValue(doc, u"Layer1.Zoom1", u"50");
  EXPECT_GT(doc.EditGeneration(), generation) << "an edit stops a running pass";
}

TEST_F(ValueEditTest, TableRowsEditLikeTheirKeys) {
  // A row without a protocol key (the panels reach it through the table).
  const LayerField* step = FindLayerField(u"PrimStep");
  ASSERT_NE(step, nullptr);
  const auto bound = BindField(doc, 2, *step);
  ASSERT_TRUE(bound);
  EXPECT_TRUE(EditValue(doc, *bound, IntValue(35)));
  EXPECT_EQ(doc.LayerAt(1)->PrimStep, 35);
  EXPECT_EQ(Dirty(), (std::vector<int>{0, 1, 0}));
  EXPECT_FALSE(BindField(doc, 4, *step)) << "no layer 4";

  const ResolvedParam loop = BindField(doc, PrefsFieldOf(PrefsFieldId::kAnimLoop));
  EXPECT_TRUE(EditValue(doc, loop, IntValue(3)));
  EXPECT_EQ(doc.prefs.AnimLoop, 3);
  const ResolvedParam name = *BindField(doc, 1, *FindLayerField(u"Name"));
  EXPECT_TRUE(EditValue(doc, name, TextValue(QString(40, u'n'))));
  EXPECT_EQ(doc.LayerAt(0)->Name.size(), kLayerNameCapacity - 1) << "cut at the capacity";
}

}  // namespace
}  // namespace core
