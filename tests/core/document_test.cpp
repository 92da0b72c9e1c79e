#include "core/document.h"

#include <gtest/gtest.h>

#include "core/language.h"
#include "core/notifier.h"
#include "core/prompt.h"
#include "support/change_log.h"

namespace core {
namespace {

struct CountingNotifier : Notifier {
  void RequestRender() override { ++renders; }
  int renders = 0;
};

TEST(DocumentTest, NewDesignHasThreeDefaultLayersAndDefaultPrefs) {
  Document doc;
  doc.palette.Col[3] = 0x123456;
  doc.curves[2].StepReso = 7;
  doc.TestPos = 500;
  doc.filePath = "x.pvrl";
  doc.SetModified(true);
  doc.NewDesign();

  ASSERT_EQ(doc.LayerCount(), 3);
  EXPECT_EQ(doc.currentLayer, 1);
  for (int i = 0; i < 3; ++i) {
    const Layer& l = *doc.LayerAt(i);
    EXPECT_EQ(l.index, i);
    EXPECT_EQ(l.document, &doc);
    EXPECT_EQ(l.Params(), LayerParams());
    EXPECT_EQ(std::tie(l.ColR, l.ColG, l.ColB), std::make_tuple(255, 0, 0));
    EXPECT_EQ(l.Primitive, kPrimNone);
    EXPECT_EQ(l.PrimText, "(1:99)");
    EXPECT_EQ(l.PrimFont, "Arial");
    EXPECT_EQ(l.Dirty, 1);
    EXPECT_EQ(doc.Visible(i), 1);
  }
  EXPECT_EQ(doc.prefs.PreviewFrames, 5);
  EXPECT_EQ(doc.prefs.RenderFrames, 31);
  EXPECT_EQ(doc.prefs.OutputSizeX(), 32);
  EXPECT_EQ(doc.prefs.OutputSizeY(), 32);
  EXPECT_EQ(std::tie(doc.prefs.BkColorR, doc.prefs.BkColorG, doc.prefs.BkColorB),
            std::make_tuple(255, 255, 255));
  EXPECT_EQ(doc.prefs.styles.Styles, 1);
  EXPECT_EQ(doc.palette, Palette());
  EXPECT_EQ(doc.TestPos, 0);
  EXPECT_TRUE(doc.filePath.isEmpty());
  EXPECT_FALSE(doc.modified);
  EXPECT_EQ(doc.curves[2].StepReso, 7) << "New keeps the curves";
}

TEST(DocumentTest, LayerLimitIs99AndRefusalLeavesDesignUnchanged) {
  RecordingPrompt prompt;
  Document doc;
  doc.prompt = &prompt;
  for (int i = 0; i < 98; ++i) ASSERT_NE(doc.AppendLayer(), nullptr);
  EXPECT_NE(doc.AppendLayer(), nullptr) << "98 -> 99 succeeds";
  EXPECT_TRUE(prompt.messages.isEmpty());
  Layer* first = doc.LayerAt(0);
  EXPECT_EQ(doc.InsertLayerAt(0), nullptr);
  EXPECT_EQ(doc.LayerCount(), kMaxLayers);
  EXPECT_EQ(doc.LayerAt(0), first);
  EXPECT_EQ(prompt.messages, QStringList{"Can't add more layer"});
}

TEST(DocumentTest, RefusalUsesTheTranslatedMessage) {
  struct German : LanguageTexts {
    QString Text(const QString& section, const QString& key, const QString& fallback) const override {
      return section == "Messages" && key == "CantAddLayer" ? QString("Keine weitere Ebene") : fallback;
    }
  } german;
  RecordingPrompt prompt;
  Document doc;
  doc.prompt = &prompt;
  doc.language = &german;
  while (doc.LayerCount() < kMaxLayers) doc.AppendLayer();
  doc.AppendLayer();
  EXPECT_EQ(prompt.messages, QStringList{"Keine weitere Ebene"});
}

// Visibility columns travel with the layers when layers are inserted, removed, swapped.
TEST(DocumentTest, VisibilityColumnsMoveWithLayers) {
  Document doc;
  doc.prefs.styles.Styles = 2;
  for (int i = 0; i < 3; ++i) doc.AppendLayer()->Name = QString::number(i);
  doc.prefs.styles.visibility[1][1] = 0;  // layer "1", style 2
  doc.InsertLayerAt(0);
  EXPECT_EQ(doc.LayerAt(2)->Name, "1");
  EXPECT_EQ(doc.prefs.styles.visibility[1][2], 0);
  EXPECT_EQ(doc.prefs.styles.visibility[1][0], 1) << "new layer visible in every style";
  doc.SwapLayers(2, 3);
  EXPECT_EQ(doc.LayerAt(3)->Name, "1");
  EXPECT_EQ(doc.prefs.styles.visibility[1][3], 0);
  EXPECT_EQ(doc.prefs.styles.visibility[1][2], 1);
  doc.RemoveLayerAt(0);
  EXPECT_EQ(doc.LayerAt(2)->Name, "1");
  EXPECT_EQ(doc.prefs.styles.visibility[1][2], 0);
  for (int i = 0; i < doc.LayerCount(); ++i) EXPECT_EQ(doc.LayerAt(i)->index, i);
  // Loading keeps the visibility that is already there.
  doc.prefs.styles.visibility[0][3] = 0;
  doc.AppendLayer(/*keepFlags=*/true);
  EXPECT_EQ(doc.prefs.styles.visibility[0][3], 0);
}

TEST(DocumentTest, NewLayersHoldTheirRefreshOnlyWhileAHoldIsAlive) {
  Document doc;
  EXPECT_EQ(doc.AppendLayer()->RefreshHold, 0);
  {
    const Document::NewLayerRefreshHold hold(doc);
    EXPECT_EQ(doc.AppendLayer()->RefreshHold, 1);
  }
  EXPECT_EQ(doc.AppendLayer()->RefreshHold, 0);
}

TEST(DocumentTest, DerivedSizes) {
  struct Case {
    int x, y, preview, render, over, horizontal, viewMode;
    int stripW, stripH, workFrameW, workFrameH, workStripW, workStripH, frames;
  };
  const Case cases[] = {
      {64, 48, 5, 31, 1, 0, kViewPreview, 64, 240, 128, 96, 128, 480, 5},
      {64, 48, 5, 31, 1, 1, kViewPreview, 320, 48, 128, 96, 640, 96, 5},
      {10, 20, 5, 3, 2, 0, kViewRender, 10, 60, 40, 80, 40, 240, 3},
      {10, 20, 5, 3, 0, 1, kViewTest, 30, 20, 10, 20, 30, 20, 3},
      // Products beyond the int range saturate instead of overflowing.
      {1000000, 1000000, 5000, 1, 2, 0, kViewPreview, 1000000, INT32_MAX, 4000000, 4000000, 4000000,
       INT32_MAX, 5000},
  };
  for (const Case& c : cases) {
    Document doc;
    doc.viewMode = c.viewMode;
    doc.prefs.OutputSizeX() = c.x;
    doc.prefs.OutputSizeY() = c.y;
    doc.prefs.PreviewFrames = c.preview;
    doc.prefs.RenderFrames = c.render;
    doc.prefs.OverSampling = c.over;
    doc.prefs.AlignHorizontal = c.horizontal;
    doc.RecomputeDerivedSizes();
    const Prefs& p = doc.prefs;
    EXPECT_EQ(p.FrameCount, c.frames);
    EXPECT_EQ(p.StripWidth, c.stripW);
    EXPECT_EQ(p.StripHeight, c.stripH);
    EXPECT_EQ(p.WorkFrameWidth, c.workFrameW);
    EXPECT_EQ(p.WorkFrameHeight, c.workFrameH);
    EXPECT_EQ(p.WorkStripWidth, c.workStripW);
    EXPECT_EQ(p.WorkStripHeight, c.workStripH);
  }
}

TEST(DocumentTest, DerivedSizesFollowTheCurrentStyle) {
  Document doc;
  doc.prefs.styles.Styles = 2;
  doc.prefs.styles.OutputSizeX[1] = 80;
  doc.prefs.styles.CurrentStyle = 1;
  doc.RecomputeDerivedSizes();
  EXPECT_EQ(doc.prefs.StripWidth, 80);
  // A current style out of range (hostile file) is held inside the table.
  doc.prefs.styles.CurrentStyle = 500;
  EXPECT_EQ(doc.prefs.OutputSizeX(), 80);
  doc.prefs.styles.CurrentStyle = -4;
  EXPECT_EQ(doc.prefs.OutputSizeX(), 32);
}

TEST(DocumentTest, ResetPrefsRestoresDefaults) {
  Document doc;
  doc.prefs.styles.Styles = 4;
  doc.prefs.styles.CurrentStyle = 3;
  doc.prefs.styles.names[0] = "big";
  doc.prefs.styles.visibility[0][5] = 0;
  doc.prefs.BgFile = "bg.png";
  doc.prefs.RenderFrames = 9;
  doc.ResetPrefs();
  Prefs expected;
  expected.RecomputeDerived(kViewPreview);
  EXPECT_EQ(doc.prefs, expected);
  EXPECT_FALSE(doc.Restoring());
}

TEST(DocumentTest, TestPosSelectsFrame) {
  struct Case {
    int frames, pos, frame;
  };
  const Case cases[] = {{31, 10000, 30}, {31, 5000, 15}, {31, 0, 0},    {31, 9999, 29},
                        {1, 0, 0},       {1, 5000, 0},   {1, 10000, 0}, {0, 5000, 0}};
  for (const Case& c : cases) {
    Document doc;
    doc.prefs.RenderFrames = c.frames;
    doc.TestPos = c.pos;
    EXPECT_EQ(doc.TestFrameIndex(), c.frame) << c.frames << " frames, pos " << c.pos;
  }
}

TEST(DocumentTest, EnableFollowsPrimitiveSurfaceSoloAndStyle) {
  Document doc;
  doc.prefs.styles.Styles = 2;
  for (int i = 0; i < 3; ++i) {
    Layer* l = doc.AppendLayer();
    l->Primitive = kPrimCircle;
    l->SourceBitmap.Allocate(2, 2);
  }
  doc.ComputeAllEnable();
  EXPECT_EQ(doc.LayerAt(0)->Enable, 1);

  doc.LayerAt(0)->Primitive = kPrimNone;
  doc.LayerAt(1)->SourceBitmap.Release();
  doc.ComputeAllEnable();
  EXPECT_EQ(doc.LayerAt(0)->Enable, 0) << "primitive None";
  EXPECT_EQ(doc.LayerAt(1)->Enable, 0) << "no primitive drawn yet";
  EXPECT_EQ(doc.LayerAt(2)->Enable, 1);

  doc.prefs.styles.visibility[1][2] = 0;
  doc.ComputeAllEnable();
  EXPECT_EQ(doc.LayerAt(2)->Enable, 1) << "hidden only in style 2";
  doc.prefs.styles.CurrentStyle = 1;
  doc.ComputeAllEnable();
  EXPECT_EQ(doc.LayerAt(2)->Enable, 0);

  // With a solo mark anywhere, only soloed layers are drawn, whatever their visibility.
  doc.prefs.styles.CurrentStyle = 0;
  doc.LayerAt(1)->SourceBitmap.Allocate(2, 2);
  doc.LayerAt(2)->VisibleSolo = 1;
  doc.ComputeAllEnable();
  EXPECT_EQ(doc.LayerAt(1)->Enable, 0) << "visible but not soloed";
  EXPECT_EQ(doc.LayerAt(2)->Enable, 1);
}

TEST(DocumentTest, ModifiedAndRenderNotifications) {
  CountingNotifier n;
  Document doc;
  doc.notifier = &n;
  testing::ChangeLog log(doc);
  doc.SetModified(true);
  doc.SetModified(true);
  doc.SetModified(false);
  EXPECT_EQ(log.lines, (QStringList{"modified", "modified"})) << "only real changes are announced";
  doc.RequestRender();
  EXPECT_EQ(n.renders, 1);
  Document lonely;  // no links at all
  lonely.RequestRender();
  lonely.SetModified(true);
  EXPECT_EQ(&lonely.Language(), &DefaultLanguage());
}

TEST(DocumentTest, PaletteDefaultsAndByteSwap) {
  const Palette p;
  EXPECT_EQ(p.Col[1], 0x800000);
  EXPECT_EQ(p.Col[8], 0xDCDCDC);
  EXPECT_EQ(p.Col[15], 0xFFFFFF);
  for (int i = 16; i < kPaletteSize; ++i) EXPECT_EQ(p.Col[i], 0x404040);
  EXPECT_EQ(SwapRedBlue(0x123456), 0x563412);
}

TEST(DocumentTest, CutToCapacityKeepsSurrogatePairsWhole) {
  EXPECT_EQ(CutToCapacity("abcdef", 4), "abc");
  EXPECT_EQ(CutToCapacity("abc", 4), "abc");
  EXPECT_EQ(CutToCapacity("abc", 0), "");
  const QString withPair = QString("ab") + QString::fromUcs4(U"\U0001F600");  // a, b, high, low
  EXPECT_EQ(CutToCapacity(withPair, 4), "ab");
}

}  // namespace
}  // namespace core
