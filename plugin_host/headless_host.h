#pragma once
// The editor without a window: a document, its renderer and a prompt that records
// messages and answers questions from a script. It implements ControlHost as the main
// window does, so the control protocol, the plug-in host and the plug-ins run against it
// in tests and in tools. What a window would show (panels, layer rows, selection) is
// recorded as a list of calls instead.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/document.h"
#include "core/notifier.h"
#include "core/prompt.h"
#include "plugin_host/control_host.h"
#include "storage/folders.h"

namespace render {
class Renderer;
}

namespace plugin_host {

class HeadlessHost : public ControlHost, private core::Notifier {
 public:
  struct Options {
    bool renderThread = false;  // run the renderer's background thread
  };
  HeadlessHost();
  explicit HeadlessHost(const Options& options);
  ~HeadlessHost() override;

  // Opens a design as the editor does at start-up (no questions asked). False when it
  // could not be read.
  bool Open(const QString& path);

  core::Document& Doc() override { return m_doc; }
  render::Renderer& Renderer() { return *m_renderer; }
  // The prompt the document uses unless a test sets doc.prompt to another.
  core::RecordingPrompt& Prompt() { return m_prompt; }
  const storage::Folders& Folders() const { return m_folders; }

  // What a window would have done, one line per call: "SelectEntry 2",
  // "RebuildLayerRow 1", "ReloadPrefsPanel", "ReloadLayerPanels 3",
  // "RenderLayerPrimitive 3", "RerenderAll 1", "WakeRenderer", "RebuildTitle",
  // "OpenFile <path>", "SaveFile <path>", "ExportImage <path>", "Quit", "Quit discard".
  QStringList calls;
  int wakes = 0;  // times the renderer was woken (by the protocol or by an edit)

  int SelectedEntry() const override;
  void SelectEntry(int entry) override;
  void RebuildLayerRow(int layerNumber) override;
  void ReloadPrefsPanel() override;
  void ReloadLayerPanels(int layerNumber) override;
  QString Caption() const override { return m_caption; }
  void SetCaption(const QString& text) override { m_caption = text; }
  void RebuildTitle() override;
  void RenderLayerPrimitive(int layerNumber) override;
  void RerenderAll(bool primitivesToo) override;
  void WakeRenderer() override;
  void OpenFile(const QString& path) override;
  void SaveFile(const QString& path) override;
  void ExportImage(const QString& path) override;
  // Records "Quit" or "Quit discard" and calls onQuit.
  void Quit(bool discardChanges) override;
  std::function<void()> onQuit;

 private:
  // core::Notifier: the window's reactions that matter for the protocol.
  void RequestRender() override;
  void ModifiedChanged(bool modified) override;
  void TitleChanged() override;

  QTemporaryDir m_workRoot;  // the working folders of this host
  storage::Folders m_folders;
  core::RecordingPrompt m_prompt;
  core::Document m_doc;
  std::unique_ptr<render::Renderer> m_renderer;  // declared after the document: goes first
  QString m_caption;
};

}  // namespace plugin_host
