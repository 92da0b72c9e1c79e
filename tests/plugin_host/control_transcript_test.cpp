// The protocol over the real socket: a client on another thread sends each request and
// reads the caption after it, against the headless editor.
#include <gtest/gtest.h>

#include "qt_print.h"

#include <QDir>
#include <QString>
#include <string>
#include <vector>

#include "core/document.h"
#include "live_host.h"
#include "plugins/client/control_client.h"

namespace plugin_host {
namespace {

using testing::LiveHost;
using testing::ServeWhile;

struct Step {
  QString request;
  QString caption;  // the caption read after the request
};

// Sends every request and reads the caption after it; returns the captions read.
std::vector<QString> Play(LiveHost& live, const std::vector<Step>& steps) {
  std::vector<QString> got;
  ServeWhile([&] {
    client::ControlClient c;
    ASSERT_TRUE(c.ConnectTo(live.SocketPath())) << c.LastError();
    for (const Step& s : steps) {
      ASSERT_TRUE(c.Send(s.request.toStdString())) << c.LastError();
      const std::optional<std::string> caption = c.Caption(1024);
      ASSERT_TRUE(caption) << c.LastError();
      got.push_back(QString::fromStdString(*caption));
    }
  });
  return got;
}

void Check(const std::vector<Step>& steps, const std::vector<QString>& got) {
  ASSERT_EQ(got.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(got[i], steps[i].caption) << "after " << steps[i].request.toStdString();
}

TEST(ControlTranscript, ValuesCaptionsAndFiles) {
  LiveHost live;
  ASSERT_TRUE(live.started) << live.error.toStdString();
  const QString p = QStringLiteral("PivarelCtl:");
  const QString longText = p + QStringLiteral("SetValue Layer1.Text=") + QString(1024 - 32, u'x');

  const std::vector<Step> values = {
      {p + "GetValue Prefs.Layers", "3"},
      {p + "GetValue Layer1.Zoom1", "100.00"},
      // The first change sets the modified flag, which rebuilds the title.
      {p + "SetValue Layer2.Primitive=Circle", "Pivarel - []*"},
      {p + "SetValue Layer2.Primitive=v-lines", "Pivarel - []*"},
      {p + "GetValue Layer2.Primitive", "Circle"},
      {p + "SetValue Layer2.Primitive=V-Lines", "Circle"},
      {p + "GetValue Layer2.Primitive", "V-Lines"},
      {p + "SetValue Layer3.Primitive=Circle ", "V-Lines"},  // a trailing blank matches no name
      {p + "GetValue Layer3.Primitive", "None"},
      {p + "SetValue Layer1.Color=16711680", "None"},
      {p + "GetValue Layer1.Color", "16711680"},
      {p + "SetValue Layer1.Aspect=-12.7", "16711680"},
      {p + "GetValue Layer1.Aspect", "-12"},
      {p + "SetValue Layer1.Zoom1 50", "-12"},  // no "=": nothing stored
      {p + "GetValue Layer1.Zoom1", "100.00"},
      {p + "SetValue Prefs.Layers=5", "100.00"},  // read only
      {p + "GetValue Prefs.Layers", "3"},
      {p + "GetValue Layer1.NoSuchKey", "3"},  // unknown keys keep the caption
      {p + "GetValue Layer4.Zoom1", "3"},
      {p + "GetValue Layer0.Zoom1", "3"},
      {p + "SetValue Layer1.Text=Hello \r", "3"},
      {p + "GetValue Layer1.Text", "Hello  "},  // a text keeps its trailing blank; the CR becomes one
      {longText, "Hello  "},                     // over 1023: refused whole
      {p + "GetValue Layer1.Text", "Hello  "},
      {p + "SetCurrentLayer 2", "Hello  "},
      {p + "GetCurrentLayer", "2"},
      {p + "SetCurrentLayer 99", "2"},
      {p + "GetCurrentLayer", "2"},
      {p + " GetValue Prefs.Layers", "3"},  // a blank after the prefix
      {"pivarelctl:GetValue Layer1.Zoom1", "pivarelctl:GetValue Layer1.Zoom1"},
      {" " + p + "GetValue Layer1.Zoom1", " " + p + "GetValue Layer1.Zoom1"},
  };
  Check(values, Play(live, values));
  core::Document& doc = live.host.Doc();
  EXPECT_EQ(doc.LayerByNumber(2)->Primitive, 13);
  EXPECT_EQ(doc.LayerByNumber(1)->ColR, 255);
  EXPECT_EQ(doc.LayerByNumber(1)->ColG, 0);
  EXPECT_EQ(doc.LayerByNumber(1)->ColB, 0);
  EXPECT_EQ(doc.LayerByNumber(1)->PrimAspect, -12);
  EXPECT_TRUE(doc.modified);

  // Files: a path with blanks, ending at a carriage return.
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("with blanks")));
  const QString path = dir.path() + QStringLiteral("/with blanks/a design.pvrl");
  const std::vector<Step> files = {
      {p + "Exit", "Pivarel - []*"},
      {p + "SetValue Layer1.Color=255", "Pivarel - []*"},
      {p + "GetValue Layer1.Color", "255"},
      {p + "SaveFile " + path + "\r\n", "Pivarel - [a design.pvrl]"},
      {p + "SetValue Layer1.Zoom1=20", "Pivarel - [a design.pvrl]*"},
      {p + "OpenFile " + path + "\r\n", "Pivarel - [a design.pvrl]"},
      {p + "GetValue Layer1.Zoom1", "100.00"},
      {p + "GetValue Layer1.Color", "255"},
      {p + "OpenFile " + dir.path() + "/missing.pvrl", "255"},  // unreadable: the design stays
      {p + "GetValue Prefs.Layers", "3"},
      {p + "Exit", "Pivarel - [a design.pvrl]"},
  };
  live.host.Prompt().messages.clear();
  Check(files, Play(live, files));
  EXPECT_EQ(live.host.Prompt().messages, QStringList{QStringLiteral("File Not Found.")});
  EXPECT_EQ(doc.filePath, path);
}

}  // namespace
}  // namespace plugin_host
