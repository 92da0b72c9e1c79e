#include "plugin_host/control_dispatcher.h"

#include <gtest/gtest.h>

#include "qt_print.h"

#include <QStringList>
#include <functional>

#include "core/document.h"
#include "core/undo_ring.h"
#include "plugin_host/headless_host.h"

namespace plugin_host {
namespace {

bool AllDirty(core::Document& doc) {
  for (const auto& layer : doc.layers)
    if (layer->Dirty == 0) return false;
  return true;
}

struct RefreshCase {
  const char* name;
  int selected;
  const char* text;
  QStringList calls;  // what the window is asked to do, in order
  bool modified;
  std::function<void(HeadlessHost&)> check = {};
};

// Every request on a fresh three-layer design with the given entry selected: the refresh
// calls the window gets, the modified flag, and the effect on the design.
TEST(ControlDispatcher, EffectsAndRefreshes) {
  const RefreshCase cases[] = {
      {"value of the selected layer",
       1,
       "PivarelCtl:SetValue Layer1.Zoom1=50",
       {"RenderLayerPrimitive 1", "ReloadLayerPanels 1", "WakeRenderer"},
       true,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().LayerByNumber(1)->Zoom.v1, 50.0f); }},
      {"value of another layer shows later",
       2,
       "PivarelCtl:SetValue Layer1.Zoom1=50",
       {},
       true,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().LayerByNumber(1)->Zoom.v1, 50.0f); }},
      {"a name that matches nothing still refreshes",
       1,
       "PivarelCtl:SetValue Layer1.Primitive=circle",
       {"RenderLayerPrimitive 1", "ReloadLayerPanels 1", "WakeRenderer"},
       false},
      {"colour of a layer",
       1,
       "PivarelCtl:SetValue Layer2.Color=65280",
       {"RenderLayerPrimitive 2", "SelectEntry 1", "WakeRenderer"},
       true,
       [](HeadlessHost& h) {
         const core::Layer& l = *h.Doc().LayerByNumber(2);
         EXPECT_EQ(l.ColR, 0);
         EXPECT_EQ(l.ColG, 255);
         EXPECT_EQ(l.ColB, 0);
         EXPECT_TRUE(AllDirty(h.Doc()));
       }},
      {"colour of the selected layer",
       2,
       "PivarelCtl:SetValue Layer2.Color=65280",
       {"RenderLayerPrimitive 2", "SelectEntry 2", "WakeRenderer", "RenderLayerPrimitive 2",
        "ReloadLayerPanels 2", "WakeRenderer"},
       true},
      {"visibility flag",
       1,
       "PivarelCtl:SetValue Layer3.Visible=0",
       {"RebuildLayerRow 3", "SelectEntry 1"},
       true,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().Visible(2), 0); }},
      {"Prefs key: panel, apply action, everything again",
       0,
       "PivarelCtl:SetValue Prefs.OutputSizeX=2000",
       {"ReloadPrefsPanel", "RerenderAll 1"},
       true,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().prefs.OutputSizeX(), 1000); }},
      {"Prefs key while a layer is selected",
       1,
       "PivarelCtl:SetValue Prefs.BgColor=255",
       {"ReloadPrefsPanel", "RerenderAll 1"},
       true},
      {"read-only key changes nothing",
       0,
       "PivarelCtl:SetValue Prefs.Layers=5",
       {},
       false,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().LayerCount(), 3); }},
      {"SetValue without =",
       1,
       "PivarelCtl:SetValue Layer1.Zoom1 50",
       {},
       false,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().LayerByNumber(1)->Zoom.v1, 100.0f); }},
      {"layer out of range", 1, "PivarelCtl:SetValue Layer4.Zoom1=50", {}, false},
      {"Exit renders everything again",
       1,
       "PivarelCtl:Exit",
       {"RebuildTitle", "WakeRenderer"},
       false,
       [](HeadlessHost& h) {
         EXPECT_TRUE(AllDirty(h.Doc()));
         EXPECT_EQ(h.Caption(), QStringLiteral("Pivarel - []"));
       }},
      {"SetCurrentLayer in range", 1, "PivarelCtl:SetCurrentLayer 2", {"SelectEntry 2"}, false},
      {"SetCurrentLayer 0 is the document entry",
       1,
       "PivarelCtl:SetCurrentLayer 0",
       {"SelectEntry 0"},
       false},
      {"SetCurrentLayer out of range", 1, "PivarelCtl:SetCurrentLayer 99", {}, false},
      {"GetCurrentLayer",
       2,
       "PivarelCtl:GetCurrentLayer",
       {},
       false,
       [](HeadlessHost& h) { EXPECT_EQ(h.Caption(), QStringLiteral("2")); }},
      {"AddLayer takes no undo step of its own",
       1,
       "PivarelCtl:AddLayer",
       {},
       true,
       [](HeadlessHost& h) {
         EXPECT_EQ(h.Doc().LayerCount(), 4);
         EXPECT_FALSE(h.Doc().Undo().CanUndo());
       }},
      {"DelLayer on the document entry",
       0,
       "PivarelCtl:DelLayer",
       {},
       false,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().LayerCount(), 3); }},
      {"DelLayer asks nothing",
       2,
       "PivarelCtl:DelLayer",
       {},
       true,
       [](HeadlessHost& h) {
         EXPECT_EQ(h.Doc().LayerCount(), 2);
         EXPECT_TRUE(h.Prompt().questions.isEmpty());
       }},
      {"DupLayer",
       2,
       "PivarelCtl:DupLayer",
       {},
       true,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().LayerCount(), 4); }},
      {"an export that cannot be written says so before the request returns",
       1,
       "PivarelCtl:ExportImage /nonexistent-folder/strip.png",
       {"ExportImage /nonexistent-folder/strip.png"},
       false,
       [](HeadlessHost& h) {
         EXPECT_EQ(h.Prompt().messages,
                   QStringList{QStringLiteral("Can't write [/nonexistent-folder/strip.png]")});
       }},
      {"unknown command", 1, "PivarelCtl:Frobnicate Layer1.Zoom1=3", {}, false},
      {"ordinary caption change",
       1,
       "Hello there",
       {},
       false,
       [](HeadlessHost& h) { EXPECT_EQ(h.Caption(), QStringLiteral("Hello there")); }},
  };
  for (const RefreshCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessHost host;
    host.Doc().currentLayer = c.selected;
    for (const auto& layer : host.Doc().layers) layer->Dirty = 0;
    ControlDispatcher dispatcher(host);
    dispatcher.HandleText(QString::fromUtf8(c.text), Peer{});
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_EQ(host.Doc().modified, c.modified);
    if (c.check) c.check(host);
  }
}

// Quit closes an editor without unsaved changes; with them it is refused, and says so,
// unless it says "discard". Nothing is handled after a Quit that was accepted.
TEST(ControlDispatcher, QuitKeepsUnsavedChangesUnlessToldToDiscardThem) {
  const struct {
    bool modified;
    const char* text;
    QStringList calls;
  } cases[] = {
      {false, "PivarelCtl:Quit", {"Quit"}},
      {true, "PivarelCtl:Quit", {}},
      {true, "PivarelCtl:Quit now", {}},
      {true, "PivarelCtl:Quit discard", {"Quit discard"}},
      {false, "PivarelCtl:Quit discard", {"Quit discard"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    HeadlessHost host;
    host.Doc().modified = c.modified;
    int quits = 0;
    host.onQuit = [&] { ++quits; };
    ControlDispatcher dispatcher(host);
    dispatcher.HandleText(QString::fromUtf8(c.text), Peer{});
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_EQ(quits, c.calls.size());
    EXPECT_EQ(host.Caption() == QString::fromUtf16(kQuitRefusedCaption), c.calls.isEmpty());
    dispatcher.HandleText(QStringLiteral("PivarelCtl:SetCurrentLayer 2"), Peer{});
    EXPECT_EQ(host.calls.size(), c.calls.size() + (c.calls.isEmpty() ? 1 : 0)) << "handled after Quit";
  }
}

}  // namespace
}  // namespace plugin_host
