#include "plugin_host/control_dispatcher.h"

#include <gtest/gtest.h>

#include "qt_print.h"

#include <QStringList>
#include <functional>

#include "core/document.h"
#include "core/undo_ring.h"
#include "plugin_host/headless_host.h"
#include "support/change_log.h"

namespace plugin_host {
namespace {

QString DirtyLayers(const core::Document& doc) {
  QString d;
  for (const auto& layer : doc.layers) d += layer->Dirty != 0 ? QLatin1Char('1') : QLatin1Char('0');
  return d;
}

struct RefreshCase {
  const char* name;
  int selected;
  const char* text;
  QStringList changes;  // the change events the views hear, in order
  const char* dirty;    // which layers are rendered again
  bool modified;
  std::function<void(HeadlessHost&)> check = {};
};

// Every request on a fresh three-layer design with the given entry selected: the change
// events, the layers rendered again, the modified flag, and the effect on the design.
TEST(ControlDispatcher, EffectsAndRefreshes) {
  const RefreshCase cases[] = {
      {"value of the selected layer",
       1,
       "PivarelCtl:SetValue Layer1.Zoom1=50",
       {"layer 1 layout", "modified"},
       "100",
       true,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().LayerByNumber(1)->Zoom.v1, 50.0f); }},
      {"value of another layer shows later",
       2,
       "PivarelCtl:SetValue Layer1.Zoom1=50",
       {"layer 1 layout", "modified"},
       "100",
       true,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().LayerByNumber(1)->Zoom.v1, 50.0f); }},
      {"a name that matches nothing still refreshes",
       1,
       "PivarelCtl:SetValue Layer1.Primitive=circle",
       {"layer 1 primitive"},
       "100",
       false},
      {"colour of a layer",
       1,
       "PivarelCtl:SetValue Layer2.Color=65280",
       {"layer 2 primitive", "modified"},
       "111",
       true,
       [](HeadlessHost& h) {
         const core::Layer& l = *h.Doc().LayerByNumber(2);
         EXPECT_EQ(l.ColR, 0);
         EXPECT_EQ(l.ColG, 255);
         EXPECT_EQ(l.ColB, 0);
       }},
      {"colour of the selected layer",
       2,
       "PivarelCtl:SetValue Layer2.Color=65280",
       {"layer 2 primitive", "modified"},
       "111",
       true},
      {"visibility flag",
       1,
       "PivarelCtl:SetValue Layer3.Visible=0",
       {"layer 3 visibility", "modified"},
       "001",
       true,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().Visible(2), 0); }},
      {"Prefs key: panel, apply action, everything again",
       0,
       "PivarelCtl:SetValue Prefs.OutputSizeX=2000",
       {"prefs", "modified"},
       "111",
       true,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().prefs.OutputSizeX(), 1000); }},
      {"Prefs key while a layer is selected",
       1,
       "PivarelCtl:SetValue Prefs.BgColor=255",
       {"prefs", "modified"},
       "111",
       true},
      {"read-only key changes nothing",
       0,
       "PivarelCtl:SetValue Prefs.Layers=5",
       {},
       "000",
       false,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().LayerCount(), 3); }},
      {"SetValue without =",
       1,
       "PivarelCtl:SetValue Layer1.Zoom1 50",
       {},
       "000",
       false,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().LayerByNumber(1)->Zoom.v1, 100.0f); }},
      {"layer out of range", 1, "PivarelCtl:SetValue Layer4.Zoom1=50", {}, "000", false},
      {"Exit renders everything again",
       1,
       "PivarelCtl:Exit",
       {},
       "111",
       false,
       [](HeadlessHost& h) { EXPECT_EQ(h.Caption(), QStringLiteral("Pivarel - []")); }},
      {"SetCurrentLayer in range",
       1,
       "PivarelCtl:SetCurrentLayer 2",
       {"selection"},
       "000",
       false,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().currentLayer, 2); }},
      {"SetCurrentLayer 0 is the document entry",
       1,
       "PivarelCtl:SetCurrentLayer 0",
       {"selection"},
       "000",
       false},
      {"SetCurrentLayer out of range", 1, "PivarelCtl:SetCurrentLayer 99", {}, "000", false},
      {"GetCurrentLayer",
       2,
       "PivarelCtl:GetCurrentLayer",
       {},
       "000",
       false,
       [](HeadlessHost& h) { EXPECT_EQ(h.Caption(), QStringLiteral("2")); }},
      {"AddLayer takes no undo step of its own",
       1,
       "PivarelCtl:AddLayer",
       {"layers", "selection", "modified"},
       nullptr,
       true,
       [](HeadlessHost& h) {
         EXPECT_EQ(h.Doc().LayerCount(), 4);
         EXPECT_FALSE(h.Doc().Undo().CanUndo());
       }},
      {"DelLayer on the document entry",
       0,
       "PivarelCtl:DelLayer",
       {},
       "000",
       false,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().LayerCount(), 3); }},
      {"DelLayer asks nothing",
       2,
       "PivarelCtl:DelLayer",
       {"layers", "selection", "modified"},
       "11",
       true,
       [](HeadlessHost& h) {
         EXPECT_EQ(h.Doc().LayerCount(), 2);
         EXPECT_TRUE(h.Prompt().questions.isEmpty());
       }},
      {"DupLayer",
       2,
       "PivarelCtl:DupLayer",
       {"layers", "selection", "modified"},
       nullptr,
       true,
       [](HeadlessHost& h) { EXPECT_EQ(h.Doc().LayerCount(), 4); }},
      {"an export that cannot be written says so before the request returns",
       1,
       "PivarelCtl:ExportImage /nonexistent-folder/strip.png",
       {},
       "000",
       false,
       [](HeadlessHost& h) {
         EXPECT_EQ(h.Prompt().messages,
                   QStringList{QStringLiteral("Can't write [/nonexistent-folder/strip.png]")});
       }},
      {"unknown command", 1, "PivarelCtl:Frobnicate Layer1.Zoom1=3", {}, "000", false},
      {"ordinary caption change",
       1,
       "Hello there",
       {},
       "000",
       false,
       [](HeadlessHost& h) { EXPECT_EQ(h.Caption(), QStringLiteral("Hello there")); }},
  };
  for (const RefreshCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessHost host;
    host.Doc().currentLayer = c.selected;
    for (const auto& layer : host.Doc().layers) layer->Dirty = 0;
    ControlDispatcher dispatcher(host);
    testing::ChangeLog log(host.Doc());
    dispatcher.HandleText(QString::fromUtf8(c.text), Peer{});
    EXPECT_EQ(log.lines, c.changes);
    if (c.dirty != nullptr) {
      EXPECT_EQ(DirtyLayers(host.Doc()), QString::fromLatin1(c.dirty));
    }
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
    QStringList quits;
    host.onQuit = [&](bool discard) {
      quits << (discard ? QStringLiteral("Quit discard") : QStringLiteral("Quit"));
    };
    ControlDispatcher dispatcher(host);
    dispatcher.HandleText(QString::fromUtf8(c.text), Peer{});
    EXPECT_EQ(quits, c.calls);
    EXPECT_EQ(host.Caption() == QString::fromUtf16(kQuitRefusedCaption), c.calls.isEmpty());
    dispatcher.HandleText(QStringLiteral("PivarelCtl:SetCurrentLayer 2"), Peer{});
    EXPECT_EQ(host.Doc().currentLayer, c.calls.isEmpty() ? 2 : 1) << "nothing is handled after Quit";
  }
}

}  // namespace
}  // namespace plugin_host
