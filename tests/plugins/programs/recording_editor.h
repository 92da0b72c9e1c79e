#pragma once
// A headless editor on the real control socket that records every set-text message it
// receives, for transcript tests of the plug-in programs. The plug-in runs on a thread of
// its own (Run) while this thread serves the socket; it finds the editor by the handle
// Handle(), this process's id, through XDG_RUNTIME_DIR pointed at a private folder.
//
// Set, Get and Layers change and read the design through the same requests, on this
// thread and unrecorded, so that fixtures and checks read like the plug-ins' requests.
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plugin_host/control_dispatcher.h"
#include "plugin_host/control_server.h"
#include "plugin_host/headless_host.h"
#include "plugin_host/live_host.h"
#include "plugin_host/run_tracker.h"

namespace plugin_programs {

using Values = std::vector<std::pair<std::string, std::string>>;

class RecordingEditor : public plugin_host::RequestHandler {
 public:
  RecordingEditor() : m_runtime(qgetenv("XDG_RUNTIME_DIR")) {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder.path()));
    listening = server.Listen(&error);
  }
  ~RecordingEditor() override {
    server.Close();
    if (m_runtime.isEmpty()) {
      qunsetenv("XDG_RUNTIME_DIR");
    } else {
      qputenv("XDG_RUNTIME_DIR", m_runtime);
    }
  }

  void HandleText(const QString& text, const plugin_host::Peer& peer) override {
    requests.push_back(text.toStdString());
    dispatcher.HandleText(text, peer);
  }
  QString CaptionText() const override { return dispatcher.CaptionText(); }

  std::string Handle() const { return std::to_string(::getpid()); }

  // Runs the plug-in on a thread of its own until it returns; returns its exit code.
  int Run(const std::function<int(const std::string& handle)>& plugin) {
    int code = -1;
    const std::string handle = Handle();
    plugin_host::testing::ServeWhile([&] { code = plugin(handle); });
    return code;
  }

  void Send(const std::string& request) {
    dispatcher.HandleText(QString::fromStdString("PivarelCtl:" + request), {});
  }
  void Set(const std::string& key, const std::string& value) { Send("SetValue " + key + "=" + value); }
  std::string Get(const std::string& key) {
    Send("GetValue " + key);
    return dispatcher.CaptionText().toStdString();
  }
  // Adds or deletes layers until the design has n.
  void Layers(int n) {
    while (host.Doc().LayerCount() > n) {
      Send("SetCurrentLayer " + std::to_string(host.Doc().LayerCount()));
      Send("DelLayer");
    }
    while (host.Doc().LayerCount() < n) Send("AddLayer");
    Send("SetCurrentLayer 1");
  }
  // A design of the given output size and layer count, then the values, saved (not
  // modified) as a plug-in finds it; nothing of it is recorded.
  void Prepare(int width, int height, int layers, const Values& values) {
    Set("Prefs.OutputSizeX", std::to_string(width));
    Set("Prefs.OutputSizeY", std::to_string(height));
    Layers(layers);
    for (const auto& [key, value] : values) Set(key, value);
    host.Doc().SetModified(false);
  }
  void ExpectValues(const Values& expected) {
    for (const auto& [key, value] : expected) EXPECT_EQ(Get(key), value) << key;
  }

 private:
  QTemporaryDir m_folder;
  QByteArray m_runtime;

 public:
  plugin_host::HeadlessHost host;
  plugin_host::RunTracker runs{host};
  plugin_host::ControlDispatcher dispatcher{host, &runs};
  plugin_host::ControlServer server{*this};  // last: goes first
  std::vector<std::string> requests;
  bool listening = false;
  QString error;
};

// The expected request sequence, written as the plug-ins send it, without the prefix.
inline std::vector<std::string> Requests(std::initializer_list<const char*> lines) {
  std::vector<std::string> out;
  for (const char* line : lines) out.push_back(std::string("PivarelCtl:") + line);
  return out;
}

}  // namespace plugin_programs
