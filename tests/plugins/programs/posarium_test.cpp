// Posarium against the headless editor over the real socket, the dialog answered from a
// script: the requests it sends and what they do to the design.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "core/document.h"
#include "core/undo_ring.h"
#include "plugins/client/control_client.h"
#include "plugins/posarium/posarium.h"
#include "recording_editor.h"
#include "scripted_ui.h"

namespace plugin_programs {
namespace {

using posarium::DialogFields;

int RunPosarium(RecordingEditor& editor, PosariumScript& ui) {
  return editor.Run([&](const std::string& handle) {
    client::ControlClient client;
    return posarium::RunPosarium(handle, client, ui);
  });
}

TEST(Posarium, WiderWithoutShiftAsOneUndoStep) {
  RecordingEditor editor;
  ASSERT_TRUE(editor.listening) << editor.error.toStdString();
  editor.Prepare(64, 64, 1,
                 {{"Layer1.Zoom1", "100"},
                  {"Layer1.Zoom2", "80"},
                  {"Layer1.Aspect", "0"},
                  {"Layer1.OffsetX1", "0"},
                  {"Layer1.OffsetY1", "-20"},
                  {"Layer1.OffsetX2", "10"},
                  {"Layer1.OffsetY2", "30"},
                  {"Layer1.RotCenterX", "50"},
                  {"Layer1.RotCenterY", "0"},
                  {"Layer1.MaskType", "Rotate"}});
  core::Document& doc = editor.host.Doc();
  editor.runs.Begin();  // as the launch does

  PosariumScript ui;
  ui.answer = DialogFields{"128", "64", "0", "0"};
  EXPECT_EQ(RunPosarium(editor, ui), 0);

  EXPECT_EQ(ui.shown, (DialogFields{"64", "64", "0", "0"}));
  EXPECT_EQ(ui.messages, (std::vector<Message>{{"Finished", false}}));
  // rx = 0.5, ry = 1: m = 1, Aspect (1 - 0.5) x 100; x positions halve.
  EXPECT_EQ(editor.requests, Requests({
                                 "GetValue Prefs.OutputSizeX",
                                 "GetValue Prefs.OutputSizeY",
                                 "SetValue Prefs.OutputSizeX=128.000000",
                                 "SetValue Prefs.OutputSizeY=64.000000",
                                 "GetValue Prefs.Layers",
                                 "GetValue Layer1.Zoom1",
                                 "GetValue Layer1.Zoom2",
                                 "GetValue Layer1.Aspect",
                                 "SetValue Layer1.Zoom1=100.000000",
                                 "SetValue Layer1.Zoom2=80.000000",
                                 "SetValue Layer1.Aspect=50.000000",
                                 "GetValue Layer1.OffsetX1",
                                 "SetValue Layer1.OffsetX1=0.000000",
                                 "GetValue Layer1.OffsetY1",
                                 "SetValue Layer1.OffsetY1=-20.000000",
                                 "GetValue Layer1.OffsetX2",
                                 "SetValue Layer1.OffsetX2=5.000000",
                                 "GetValue Layer1.OffsetY2",
                                 "SetValue Layer1.OffsetY2=30.000000",
                                 "GetValue Layer1.RotCenterX",
                                 "SetValue Layer1.RotCenterX=25.000000",
                                 "GetValue Layer1.RotCenterY",
                                 "SetValue Layer1.RotCenterY=0.000000",
                                 "GetValue Layer1.MaskType",
                                 "Exit",
                             }));

  EXPECT_EQ(editor.runs.OpenRuns(), 0);
  EXPECT_TRUE(doc.modified);
  editor.ExpectValues({{"Prefs.OutputSizeX", "128"}, {"Layer1.Aspect", "50"}, {"Layer1.OffsetX2", "5.00"}});
  ASSERT_TRUE(doc.Undo().Undo(doc));
  editor.ExpectValues({{"Prefs.OutputSizeX", "64"},
                       {"Prefs.OutputSizeY", "64"},
                       {"Layer1.Aspect", "0"},
                       {"Layer1.OffsetX2", "10.00"},
                       {"Layer1.RotCenterX", "50.00"}});
}

TEST(Posarium, AdaptsEveryLayer) {
  struct Case {
    const char* name;
    int width, height, layers;
    Values before;
    DialogFields answer;
    Values after;
  } cases[] = {
      {"smaller, shifted: m = 2",
       64,
       64,
       1,
       {{"Layer1.Zoom1", "100"},
        {"Layer1.Zoom2", "50"},
        {"Layer1.Aspect", "0"},
        {"Layer1.OffsetX1", "0"},
        {"Layer1.OffsetY1", "10"},
        {"Layer1.RotCenterY", "-10"}},
       {"32", "32", "8", "0"},
       {{"Prefs.OutputSizeX", "32"},
        {"Prefs.OutputSizeY", "32"},
        {"Layer1.Zoom1", "200.00"},
        {"Layer1.Zoom2", "100.00"},
        {"Layer1.Aspect", "0"},
        {"Layer1.OffsetX1", "25.00"},
        {"Layer1.OffsetY1", "20.00"},
        {"Layer1.RotCenterX", "25.00"},
        {"Layer1.RotCenterY", "-20.00"}}},
      {"a positive aspect narrows the old width",
       64,
       64,
       1,
       {{"Layer1.Zoom1", "100"}, {"Layer1.Aspect", "50"}},
       {"128", "64", "0", "-16"},
       {{"Layer1.Zoom1", "100.00"}, {"Layer1.Aspect", "75"}, {"Layer1.OffsetY1", "-25.00"}}},
      {"a negative aspect narrows the old height",
       64,
       64,
       1,
       {{"Layer1.Zoom1", "60"}, {"Layer1.Aspect", "-50"}},
       {"64", "128", "0", "0"},
       {{"Layer1.Zoom1", "60.00"}, {"Layer1.Aspect", "-75"}}},
      {"taller and narrower: m from the width",
       100,
       50,
       1,
       {{"Layer1.Zoom1", "30"}, {"Layer1.Aspect", "0"}, {"Layer1.OffsetX1", "-30"}},
       {"40", "80", "-4", "0"},
       // rx = 2.5, ry = 0.625: Zoom x 2.5, Aspect (1 - 0.25) x -100
       {{"Layer1.Zoom1", "75.00"}, {"Layer1.Aspect", "-75"}, {"Layer1.OffsetX1", "-85.00"}}},
      {"a radius mask is rescaled, a rotate mask kept",
       64,
       48,
       2,
       {{"Layer1.MaskType", "Radius"},
        {"Layer1.MaskStart1", "-50"},
        {"Layer1.MaskStop1", "30"},
        {"Layer1.MaskStart2", "10"},
        {"Layer1.MaskStop2", "120"},
        {"Layer2.MaskType", "Rotate"},
        {"Layer2.MaskStart1", "-50"},
        {"Layer2.MaskStop2", "120"}},
       {"32", "32", "0", "0"},
       // min(64, 48) / min(32, 32) = 1.5
       {{"Layer1.MaskType", "Radius"},
        {"Layer1.MaskStart1", "-75.00"},
        {"Layer1.MaskStop1", "45.00"},
        {"Layer1.MaskStart2", "15.00"},
        {"Layer1.MaskStop2", "180.00"},
        {"Layer2.MaskType", "Rotate"},
        {"Layer2.MaskStart1", "-50.00"},
        {"Layer2.MaskStop2", "120.00"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingEditor editor;
    ASSERT_TRUE(editor.listening);
    editor.Prepare(c.width, c.height, c.layers, c.before);
    PosariumScript ui;
    ui.answer = c.answer;
    EXPECT_EQ(RunPosarium(editor, ui), 0);
    editor.ExpectValues(c.after);
    EXPECT_EQ(ui.messages, (std::vector<Message>{{"Finished", false}}));
    // Only a radius mask's bounds are requested.
    for (int layer = 1; layer <= c.layers; ++layer) {
      const bool radius = editor.Get("Layer" + std::to_string(layer) + ".MaskType") == "Radius";
      const std::string get = "PivarelCtl:GetValue Layer" + std::to_string(layer) + ".MaskStart1";
      EXPECT_EQ(std::count(editor.requests.begin(), editor.requests.end(), get), radius ? 1 : 0) << layer;
    }
  }
}

// Sizes below 1 become 1 and above 1000 become 1000, the editor's limits, and the layers
// are adapted to that size.
TEST(Posarium, SizesWithinTheEditorsLimits) {
  struct Case {
    DialogFields answer;
    const char* width;
    const char* height;
    const char* offsetX2;
  } cases[] = {
      {{"-5", "", "0", "0"}, "1", "1", "6400.00"},
      {{" 1500 ", "0", "0", "0"}, "1000", "1", "6.40"},
      {{"12abc", "+40", "0", "0"}, "1", "40", "6400.00"},
      {{"1000", "1", "0", "0"}, "1000", "1", "6.40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.width + " x " + c.answer.height);
    RecordingEditor editor;
    ASSERT_TRUE(editor.listening);
    editor.Prepare(64, 64, 1, {{"Layer1.OffsetX2", "100"}});
    PosariumScript ui;
    ui.answer = c.answer;
    EXPECT_EQ(RunPosarium(editor, ui), 0);
    ASSERT_GE(editor.requests.size(), 4u);
    EXPECT_EQ(editor.requests[2],
              std::string("PivarelCtl:SetValue Prefs.OutputSizeX=") + c.width + ".000000");
    EXPECT_EQ(editor.requests[3],
              std::string("PivarelCtl:SetValue Prefs.OutputSizeY=") + c.height + ".000000");
    editor.ExpectValues(
        {{"Prefs.OutputSizeX", c.width}, {"Prefs.OutputSizeY", c.height}, {"Layer1.OffsetX2", c.offsetX2}});
  }
}

TEST(Posarium, DialogFieldsReadAsSignedIntegers) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"128", 128}, {"  -8 ", -8}, {"+40", 40}, {"", 0},    {"-", 0},           {"12abc", 0},
      {"1.5", 0},   {"0x10", 0},   {"++4", 0},  {"- 4", 0}, {"99999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(posarium::ReadDialogInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Posarium, CancelSendsOnlyExitAfterTheDialog) {
  RecordingEditor editor;
  ASSERT_TRUE(editor.listening);
  editor.Prepare(64, 32, 3, {});
  editor.runs.Begin();
  PosariumScript ui;  // no answer: Cancel
  EXPECT_EQ(RunPosarium(editor, ui), 0);
  EXPECT_EQ(ui.shown, (DialogFields{"64", "32", "0", "0"}));
  EXPECT_EQ(editor.requests, Requests({"GetValue Prefs.OutputSizeX", "GetValue Prefs.OutputSizeY", "Exit"}));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(editor.runs.OpenRuns(), 0);
  EXPECT_FALSE(editor.host.Doc().modified);
  editor.ExpectValues({{"Prefs.OutputSizeX", "64"}, {"Prefs.OutputSizeY", "32"}});
}

}  // namespace
}  // namespace plugin_programs
