// The editor's projection gives the frames of the strip pass whatever edits come and
// whatever passes stop: every published frame equals the one of the strip pass (every
// layer's strip, then ComposeLayers) on the design as it is.
#include "render/effects/projection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/edit_operations.h"
#include "core/primitive_table.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "core/selection.h"
#include "core/undo_ring.h"
#include "core/value_edit.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/published_frame.h"
#include "render/effects/renderer.h"

namespace render {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Six layers over each other at 12 x 10, oversampled twice, 4 preview frames: opaque
// faces, a half transparent one, soft shadows, a moving line, text and a shape.
void BuildDesign(core::Document& doc) {
  doc.ClearLayers();
  doc.viewMode = core::kViewPreview;
  doc.prefs.PreviewFrames = 4;
  doc.prefs.RenderFrames = 7;
  doc.prefs.OutputSizeX() = 12;
  doc.prefs.OutputSizeY() = 10;
  doc.prefs.OverSampling = 1;
  const int primitives[] = {core::kPrimRectFill, core::kPrimCircleFill, core::kPrimSphere,
                            core::kPrimLine,     core::kPrimText,       core::kPrimShape};
  for (int i = 0; i < 6; ++i) {
    core::Layer& l = *doc.AppendLayer();
    l.Primitive = primitives[i];
    l.ColR = 40 * i;
    l.ColG = 200 - 30 * i;
    l.Zoom = {90.0f - 10.0f * i, 60.0f + 5.0f * i, i % 2, 0};
    l.LayerOffsetX = {-10.0f + 4.0f * i, 10.0f - 4.0f * i, 1, 0};
    l.Angle = {0.0f, 30.0f * i, i % 3 == 0 ? 0 : 1, 0};
    l.ShadowDensity = {i % 2 == 0 ? 60 : 0, 60, 0, 0};
    l.ShadowDiffuse = {30, 30, 0, 0};
    l.ShadowType = i % 4 == 2 ? 1 : 0;
    l.IShadowDensity = {i == 1 ? 50 : 0, 50, 0, 0};
    l.HilightDensity = {i == 2 ? 60 : 0, 60, 0, 0};
  }
  doc.LayerAt(2)->Alpha = {50, 50, 0, 0};
  doc.LayerAt(4)->PrimText = QStringLiteral("(1:9)");
  doc.LayerAt(4)->PrimFont = QStringLiteral("DejaVu Sans");
  doc.LayerAt(5)->PrimShape =
      QStringLiteral("/60,60,60,60,60,60:200,80,200,80,200,80:100,200,100,200,100,200");
  doc.RecomputeDerivedSizes();
  doc.MarkAllDirty();
}

// What the strip pass shows of a copy of the design, on one thread with the plain loops.
std::shared_ptr<const PublishedFrame> StripPass(const core::Document& doc) {
  std::unique_ptr<core::Document> copy = core::CloneDocument(doc);
  copy->MarkAllDirty();
  Renderer r(*copy);
  EXPECT_TRUE(r.SetupBuffers());
  EXPECT_EQ(r.RenderAllFrames(false, -1, RenderSettings{1, KernelChoice::kLiteral}), PassEnd::kFinished);
  return MakePublishedFrame(copy->prefs, copy->viewMode, r.OutputStrip(), 0, 1);
}

struct Rig {
  core::RecordingPrompt prompt;
  core::Document doc;
  Projection projection;
  core::LayerBitmap output;
  RenderScratch scratch;

  Rig() {
    doc.prompt = &prompt;
    BuildDesign(doc);
  }
  // A pass over the design as it is; `stopAfter` stops it at that stop question.
  PassEnd Pass(int32_t threads, int stopAfter = -1) {
    Lock lock(core::RenderLock(doc));
    ComputeRenderSizes(doc);
    if (output.width != doc.prefs.WorkStripWidth || output.height != doc.prefs.WorkStripHeight)
      output.Allocate(doc.prefs.WorkStripWidth, doc.prefs.WorkStripHeight);
    RenderSettings settings{threads, KernelChoice::kFast};
    int asked = 0;
    if (stopAfter >= 0) settings.stop = [&asked, stopAfter] { return asked++ >= stopAfter; };
    return projection.Render(doc, output, settings, scratch);
  }
  void ExpectStripPassFrames(const std::string& what) {
    const auto expected = StripPass(doc);
    const auto actual = MakePublishedFrame(doc.prefs, doc.viewMode, output, 0, 1);
    ASSERT_NE(actual, nullptr) << what;
    ASSERT_NE(expected, nullptr) << what;
    EXPECT_TRUE(actual->pixels.pixels == expected->pixels.pixels) << what;
  }
};

// Every kind of edit, in an order that takes the projection through all its cases: the
// selected layer alone, others, the selection, which layers take part, the layer array,
// the frame geometry; some passes stopped part way and finished by the next.
// Once with the drawn primitives kept between passes, once with each let go when its
// frames are held.
class ProjectionEdits : public ::testing::TestWithParam<size_t> {};

TEST_P(ProjectionEdits, FramesEqualTheStripPassThroughEveryKindOfEdit) {
  Rig rig;
  rig.projection.SetKeptPrimitiveBytes(GetParam());
  core::Document& doc = rig.doc;
  struct Step {
    const char* what;
    std::function<void()> edit;
  };
  const std::vector<Step> steps = {
      {"first render, no layer selected", [] {}},
      {"layer 3 selected", [&] { core::SelectEntry(doc, 3); }},
      {"its zoom", [&] { core::EditValue(doc, u"Layer3.Zoom1", u"55"); }},
      {"its alpha", [&] { core::EditValue(doc, u"Layer3.Alpha1", u"80"); }},
      {"its primitive", [&] { core::EditValue(doc, u"Layer3.Primitive", u"Circle"); }},
      {"a layer over it", [&] { core::EditValue(doc, u"Layer5.Zoom1", u"70"); }},
      {"a layer under it", [&] { core::EditValue(doc, u"Layer1.Angle1", u"25"); }},
      {"the top layer selected", [&] { core::SelectEntry(doc, 6); }},
      {"its offset", [&] { core::EditValue(doc, u"Layer6.LayerOffsetY1", u"20"); }},
      {"the bottom layer selected and hidden",
       [&] {
         core::SelectEntry(doc, 1);
         core::ToggleVisibleAt(doc, 1);
       }},
      {"another layer hidden", [&] { core::ToggleVisibleAt(doc, 4); }},
      {"solo on the selected layer", [&] { core::ToggleSoloAt(doc, 1); }},
      {"solo off, layer 2 solo",
       [&] {
         core::ToggleSoloAt(doc, 1);
         core::ToggleSoloAt(doc, 2);
       }},
      {"solo off", [&] { core::ToggleSoloAt(doc, 2); }},
      {"layers moved", [&] { core::MoveLayer(doc, 2, 5); }},
      {"a layer inserted", [&] { core::InsertLayer(doc); }},
      {"the new layer's primitive",
       [&] {
         const QString key = QStringLiteral("Layer%1.Primitive").arg(doc.currentLayer);
         core::EditValue(doc, key, u"Sphere");
       }},
      {"a layer deleted",
       [&] {
         core::SelectEntry(doc, 2);
         core::DeleteLayer(doc, false);
       }},
      {"Render mode",
       [&] {
         Lock lock(core::RenderLock(doc));
         doc.viewMode = core::kViewRender;
         doc.RecomputeDerivedSizes();
         doc.MarkAllDirty();
       }},
      {"an edit there", [&] { core::EditValue(doc, u"Layer2.Brightness1", u"30"); }},
      {"undone", [&] { doc.Undo().Undo(doc); }},
      {"the document entry selected", [&] { core::SelectEntry(doc, 0); }},
  };
  std::mt19937 random(3);
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].edit();
    // Every other step a pass that stops first, at a stop question of its own.
    if (i % 2 == 1) {
      EXPECT_EQ(rig.Pass(3, static_cast<int>(random() % 12)), PassEnd::kStopped) << steps[i].what;
    }
    EXPECT_EQ(rig.Pass(i % 3 == 0 ? 1 : 4), PassEnd::kFinished) << steps[i].what;
    rig.ExpectStripPassFrames(steps[i].what);
  }
  EXPECT_TRUE(rig.prompt.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Primitives, ProjectionEdits, ::testing::Values(Projection::kKeptPrimitiveBytes, 0));

// The stages of a layer frame ask the stop question every few rows: a pass over one
// layer frame stops part way through it, and the next pass finishes the same frames.
TEST(Projection, StopsInsideALayerFrame) {
  Rig counting;
  counting.doc.prefs.OutputSizeX() = 64;
  counting.doc.prefs.OutputSizeY() = 64;
  counting.doc.prefs.PreviewFrames = 1;
  while (counting.doc.LayerCount() > 1) counting.doc.RemoveLayerAt(1);
  counting.doc.RecomputeDerivedSizes();
  const int asked = [&] {
    int n = 0;
    Lock lock(core::RenderLock(counting.doc));
    ComputeRenderSizes(counting.doc);
    counting.output.Allocate(counting.doc.prefs.WorkStripWidth, counting.doc.prefs.WorkStripHeight);
    RenderSettings settings{1, KernelChoice::kFast};
    settings.stop = [&n] { return ++n < 0; };
    EXPECT_EQ(counting.projection.Render(counting.doc, counting.output, settings, counting.scratch),
              PassEnd::kFinished);
    return n;
  }();
  EXPECT_GT(asked, 20) << "a 128-row layer frame asks every 16 rows of each stage";
  counting.doc.MarkAllDirty();
  EXPECT_EQ(counting.Pass(1, asked - 3), PassEnd::kStopped);
  EXPECT_EQ(counting.Pass(1), PassEnd::kFinished);
  counting.ExpectStripPassFrames("after a stop inside the layer frame");
}

// Over the selected layer only what can show is kept: an opaque layer covering the frame
// leaves nothing of the layers under it, however many there are.
TEST(Projection, KeepsNothingUnderAnOpaqueLayer) {
  Rig rig;
  core::Document& doc = rig.doc;
  core::SelectEntry(doc, 1);
  ASSERT_EQ(rig.Pass(2), PassEnd::kFinished);
  const size_t open = rig.projection.Bytes();
  core::Layer* cover = doc.AppendLayer();
  cover->Primitive = core::kPrimRectFill;
  cover->Zoom = {200.0f, 200.0f, 0, 0};
  cover->Dirty = 1;
  ASSERT_EQ(rig.Pass(2), PassEnd::kFinished);
  rig.ExpectStripPassFrames("covered");
  const core::Prefs& p = doc.prefs;
  const size_t strip = static_cast<size_t>(p.WorkStripWidth) * static_cast<size_t>(p.WorkStripHeight) * 4;
  EXPECT_LT(open, 3 * strip) << "the composition under the selected layer and the pixels over it";
  EXPECT_LE(rig.projection.Bytes(), strip + strip * 5 / 4) << "the cover alone over the composition";
}

}  // namespace
}  // namespace render
