#pragma once
// The editor without a window: a document, its renderer and a prompt that records
// messages and answers questions from a script. It implements ControlHost as the main
// window does, so the control protocol, the plug-in host and the plug-ins run against it
// in tests and in tools (the headless host program). What a window would show follows the
// document's change events; the host keeps only the caption (the title, or the last reply).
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

  QString Caption() const override { return m_caption; }
  void SetCaption(const QString& text) override { m_caption = text; }
  void RebuildTitle() override;
  void OpenFile(const QString& path) override;
  void SaveFile(const QString& path, std::function<void()> done) override;
  void ExportImage(const QString& path, std::function<void()> done) override;
  // Tells onQuit (the headless host program ends its event loop there).
  void Quit(bool discardChanges) override;
  std::function<void(bool discardChanges)> onQuit;

 private:
  // core::Notifier: edits wake the renderer.
  void RequestRender() override;

  QTemporaryDir m_workRoot;  // the working folders of this host
  storage::Folders m_folders;
  core::RecordingPrompt m_prompt;
  core::Document m_doc;
  std::unique_ptr<render::Renderer> m_renderer;  // declared after the document: goes first
  QString m_caption;
  core::Subscription m_titleFollows;  // the title follows the modified flag and the file name
};

}  // namespace plugin_host
