// Axiswap against the headless editor over the real socket, the confirmation answered
// from a script: the requests it sends and what they do to the design.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "core/document.h"
#include "core/undo_ring.h"
#include "plugins/axiswap/axiswap.h"
#include "plugins/client/control_client.h"
#include "recording_editor.h"
#include "storage/template_library.h"
#include "scripted_ui.h"

namespace plugin_programs {
namespace {

int RunAxiswap(RecordingEditor& editor, AxiswapScript& ui) {
  return editor.Run([&](const std::string& handle) {
    client::ControlClient client;
    return axiswap::RunAxiswap(handle, client, ui);
  });
}

// The keys Axiswap exchanges, in layer n.
std::vector<std::string> ExchangedKeys(int layers) {
  std::vector<std::string> keys = {"Prefs.OutputSizeX", "Prefs.OutputSizeY"};
  for (int n = 1; n <= layers; ++n) {
    for (const char* key : {"Primitive", "Aspect", "OffsetX1", "OffsetY1", "OffsetX2", "OffsetY2",
                            "OffsetXAnim", "OffsetYAnim", "RotCenterX", "RotCenterY", "Zoom1", "Zoom2",
                            "ZoomY1", "ZoomY2", "MaskType"})
      keys.push_back("Layer" + std::to_string(n) + "." + key);
  }
  return keys;
}

TEST(Axiswap, HorizontalSliderBecomesVerticalAsOneUndoStep) {
  RecordingEditor editor;
  ASSERT_TRUE(editor.listening) << editor.error.toStdString();
  editor.Prepare(200, 40, 1,
                 {{"Layer1.Primitive", "H-Lines"},
                  {"Layer1.Aspect", "30"},
                  {"Layer1.OffsetX1", "10"},
                  {"Layer1.OffsetY1", "-5"},
                  {"Layer1.OffsetX2", "2.5"},
                  {"Layer1.OffsetY2", "7"},
                  {"Layer1.OffsetXAnim", "1"},
                  {"Layer1.OffsetYAnim", "0"},
                  {"Layer1.RotCenterX", "50"},
                  {"Layer1.RotCenterY", "-25"},
                  {"Layer1.MaskType", "Horizontal"}});
  core::Document& doc = editor.host.Doc();
  editor.runs.Begin();  // as the launch does

  AxiswapScript ui;
  EXPECT_EQ(RunAxiswap(editor, ui), 0);

  EXPECT_EQ(ui.asked, (std::vector<std::string>{axiswap::kConfirmText}));
  EXPECT_EQ(ui.messages, (std::vector<Message>{{"Finished", false}}));
  EXPECT_EQ(editor.requests, Requests({
                                 "GetValue Prefs.Layers",
                                 "GetValue Prefs.OutputSizeX",
                                 "GetValue Prefs.OutputSizeY",
                                 "SetValue Prefs.OutputSizeX=40.000000",
                                 "SetValue Prefs.OutputSizeY=200.000000",
                                 "GetValue Layer1.Primitive",
                                 "SetValue Layer1.Primitive=V-Lines",
                                 "GetValue Layer1.Aspect",
                                 "SetValue Layer1.Aspect=-30.000000",
                                 "GetValue Layer1.OffsetX1",
                                 "GetValue Layer1.OffsetY1",
                                 "SetValue Layer1.OffsetX1=-5.000000",
                                 "SetValue Layer1.OffsetY1=10.000000",
                                 "GetValue Layer1.OffsetX2",
                                 "GetValue Layer1.OffsetY2",
                                 "SetValue Layer1.OffsetX2=7.000000",
                                 "SetValue Layer1.OffsetY2=2.500000",
                                 "GetValue Layer1.OffsetXAnim",
                                 "GetValue Layer1.OffsetYAnim",
                                 "SetValue Layer1.OffsetXAnim=0.000000",
                                 "SetValue Layer1.OffsetYAnim=1.000000",
                                 "GetValue Layer1.RotCenterX",
                                 "GetValue Layer1.RotCenterY",
                                 "SetValue Layer1.RotCenterX=-25.000000",
                                 "SetValue Layer1.RotCenterY=50.000000",
                                 "GetValue Layer1.ZoomXYSepa",
                                 "GetValue Layer1.MaskType",
                                 "SetValue Layer1.MaskType=Vertical",
                                 "Exit",
                             }));
  editor.ExpectValues({{"Prefs.OutputSizeX", "40"},
                       {"Prefs.OutputSizeY", "200"},
                       {"Layer1.Primitive", "V-Lines"},
                       {"Layer1.Aspect", "-30"},
                       {"Layer1.OffsetX1", "-5.00"},
                       {"Layer1.OffsetY1", "10.00"},
                       {"Layer1.MaskType", "Vertical"}});

  EXPECT_EQ(editor.runs.OpenRuns(), 0);
  EXPECT_TRUE(doc.modified);
  ASSERT_TRUE(doc.Undo().Undo(doc));
  editor.ExpectValues({{"Prefs.OutputSizeX", "200"},
                       {"Prefs.OutputSizeY", "40"},
                       {"Layer1.Primitive", "H-Lines"},
                       {"Layer1.Aspect", "30"},
                       {"Layer1.OffsetX1", "10.00"},
                       {"Layer1.RotCenterY", "-25.00"},
                       {"Layer1.MaskType", "Horizontal"}});
}

// Only H-Lines and V-Lines, Horizontal and Vertical change name; every layer's aspect and
// positions are exchanged.
TEST(Axiswap, OtherPrimitivesAndMasksKeepTheirNames) {
  RecordingEditor editor;
  ASSERT_TRUE(editor.listening);
  editor.Prepare(64, 64, 3,
                 {{"Layer1.Primitive", "V-Lines"},
                  {"Layer1.MaskType", "Vertical"},
                  {"Layer2.Primitive", "Circle"},
                  {"Layer2.MaskType", "Rotate"},
                  {"Layer2.Aspect", "-12"},
                  {"Layer2.OffsetX1", "3.25"},
                  {"Layer2.RotCenterY", "40"},
                  {"Layer3.Primitive", "Text"},
                  {"Layer3.MaskType", "Radius"}});
  AxiswapScript ui;
  EXPECT_EQ(RunAxiswap(editor, ui), 0);
  editor.ExpectValues({{"Layer1.Primitive", "H-Lines"},
                       {"Layer1.MaskType", "Horizontal"},
                       {"Layer2.Primitive", "Circle"},
                       {"Layer2.MaskType", "Rotate"},
                       {"Layer2.Aspect", "12"},
                       {"Layer2.OffsetX1", "0.00"},
                       {"Layer2.OffsetY1", "3.25"},
                       {"Layer2.RotCenterX", "40.00"},
                       {"Layer2.RotCenterY", "0.00"},
                       {"Layer3.Primitive", "Text"},
                       {"Layer3.MaskType", "Radius"}});
  for (const char* kept : {"Layer2.Primitive", "Layer2.MaskType", "Layer3.Primitive", "Layer3.MaskType"}) {
    const std::string set = std::string("PivarelCtl:SetValue ") + kept + "=";
    EXPECT_EQ(std::count_if(editor.requests.begin(), editor.requests.end(),
                            [&](const std::string& r) { return r.rfind(set, 0) == 0; }),
              0)
        << kept;
  }
}

TEST(Axiswap, TwiceGivesTheDesignBackToTwoDecimals) {
  RecordingEditor editor;
  ASSERT_TRUE(editor.listening);
  editor.Prepare(128, 32, 3,
                 {{"Layer1.Primitive", "H-Lines"},
                  {"Layer1.Aspect", "17"},
                  {"Layer1.OffsetX1", "12.345"},
                  {"Layer1.OffsetY1", "-0.126"},
                  {"Layer1.OffsetX2", "-33.336"},
                  {"Layer1.MaskType", "Horizontal"},
                  {"Layer2.OffsetY2", "99.999"},
                  {"Layer2.RotCenterX", "-7.125"},
                  {"Layer2.OffsetYAnim", "1"},
                  {"Layer2.ZoomXYSepa", "1"},
                  {"Layer2.Zoom1", "92.25"},
                  {"Layer2.Zoom2", "16"},
                  {"Layer2.ZoomY1", "22"},
                  {"Layer2.ZoomY2", "80.5"},
                  {"Layer3.Zoom1", "70"},
                  {"Layer3.ZoomY1", "30"},
                  {"Layer3.Primitive", "V-Lines"},
                  {"Layer3.MaskType", "Radius"},
                  {"Layer3.Aspect", "-100"}});
  const std::vector<std::string> keys = ExchangedKeys(3);
  std::vector<std::string> before;
  for (const std::string& key : keys) before.push_back(editor.Get(key));

  AxiswapScript once;
  EXPECT_EQ(RunAxiswap(editor, once), 0);
  EXPECT_EQ(editor.Get("Prefs.OutputSizeX"), "32");
  EXPECT_EQ(editor.Get("Layer1.OffsetY1"), "12.35");
  // The separate zooms of layer 2 are exchanged; layer 3 zooms alike in X and Y, so its
  // unused Y zoom stays.
  editor.ExpectValues({{"Layer2.Zoom1", "22.00"},
                       {"Layer2.ZoomY1", "92.25"},
                       {"Layer2.Zoom2", "80.50"},
                       {"Layer2.ZoomY2", "16.00"},
                       {"Layer3.Zoom1", "70.00"},
                       {"Layer3.ZoomY1", "30.00"}});
  AxiswapScript twice;
  EXPECT_EQ(RunAxiswap(editor, twice), 0);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(editor.Get(keys[i]), before[i]) << keys[i];
}

// The slider templates turn into sliders of the other direction: the output size and the
// X and Y zooms of the separately zoomed layers are exchanged, and a second run gives
// every exchanged value back.
TEST(Axiswap, SliderTemplatesTurnAndTurnBack) {
  int sliders = 0;
  for (const storage::TemplateEntry& t : storage::ReadTemplateIndex(storage::FindTemplateFolder())) {
    if (t.category != "Sliders") continue;
    SCOPED_TRACE(t.name.toStdString());
    ++sliders;
    RecordingEditor editor;
    ASSERT_TRUE(editor.listening);
    ASSERT_TRUE(editor.host.Open(t.path));
    const int layers = editor.host.Doc().LayerCount();
    std::vector<std::string> keys = ExchangedKeys(layers);
    keys.push_back("Prefs.OutputSizeX");
    std::vector<std::string> before;
    for (const std::string& key : keys) before.push_back(editor.Get(key));
    int separate = 0;
    for (int n = 1; n <= layers; ++n) separate += editor.Get("Layer" + std::to_string(n) + ".ZoomXYSepa") == "1";
    EXPECT_GT(separate, 0);

    AxiswapScript once;
    EXPECT_EQ(RunAxiswap(editor, once), 0);
    EXPECT_EQ(editor.Get("Prefs.OutputSizeX"), before[1]);
    EXPECT_EQ(editor.Get("Prefs.OutputSizeY"), before[0]);
    for (int n = 1; n <= layers; ++n) {
      const std::string layer = "Layer" + std::to_string(n) + ".";
      if (editor.Get(layer + "ZoomXYSepa") != "1") continue;
      for (const auto& [x, y] : {std::pair{"Zoom1", "ZoomY1"}, std::pair{"Zoom2", "ZoomY2"}}) {
        const auto at = [&](const char* key) {
          return before[std::find(keys.begin(), keys.end(), layer + key) - keys.begin()];
        };
        EXPECT_EQ(editor.Get(layer + x), at(y)) << layer << x;
        EXPECT_EQ(editor.Get(layer + y), at(x)) << layer << y;
      }
    }
    AxiswapScript twice;
    EXPECT_EQ(RunAxiswap(editor, twice), 0);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(editor.Get(keys[i]), before[i]) << keys[i];
  }
  EXPECT_GE(sliders, 3);
}

TEST(Axiswap, CancelSendsOnlyExit) {
  RecordingEditor editor;
  ASSERT_TRUE(editor.listening);
  editor.Prepare(200, 40, 3, {{"Layer1.Primitive", "H-Lines"}});
  editor.runs.Begin();
  AxiswapScript ui;
  ui.answer = false;
  EXPECT_EQ(RunAxiswap(editor, ui), 0);
  EXPECT_EQ(ui.asked.size(), 1u);
  EXPECT_EQ(editor.requests, Requests({"Exit"}));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(editor.runs.OpenRuns(), 0);
  EXPECT_FALSE(editor.host.Doc().modified);
  editor.ExpectValues({{"Prefs.OutputSizeX", "200"}, {"Layer1.Primitive", "H-Lines"}});
}

}  // namespace
}  // namespace plugin_programs
