#pragma once
// What the control protocol needs from the editor. The main window implements this
// interface; HeadlessHost (headless_host.h) implements it over a document and a renderer
// without a window, for tests and tools. Every call is made on the user-interface
// thread, from inside a request (see control_dispatcher.h) or the end of a plug-in run.
//
// What a request changes in the design goes through core's operations (the selection,
// value edits, layer operations), whose change events the window's views listen to; the
// host only keeps the caption and runs the file operations with its own prompts.
//
// Saves and exports run beside the window from a copy of the design: requests go on
// meanwhile. A request that saves or exports is answered once its file is written.
#include <QString>
#include <functional>

namespace core {
class Document;
}

namespace plugin_host {

class ControlHost {
 public:
  virtual ~ControlHost() = default;

  // The open design.
  virtual core::Document& Doc() = 0;

  // --- caption and title ---------------------------------------------------------
  // The caption is the protocol's reply slot: a string of the window's own, shown as
  // its title. SetCaption replaces it as it is; RebuildTitle makes it the document
  // title ("Pivarel - [%s]%s": the file name of the path and "*" when modified), as
  // the window does when the modified flag changes and after open, save and new.
  virtual QString Caption() const = 0;
  virtual void SetCaption(const QString& text) = 0;
  virtual void RebuildTitle() = 0;

  // --- files, with the editor's own prompts ------------------------------------------
  // Each returns once the operation and every message box it showed have finished;
  // SaveFile and ExportImage with `done` may return before and call `done` then instead
  // (once, also when nothing was written), while other requests go on.
  // Opens the document as the menu does, without the question about unsaved changes
  // (the extension question is asked); the path becomes the document path and the title
  // is rebuilt; the recent list is not changed. A path that cannot be read keeps the
  // current design.
  virtual void OpenFile(const QString& path) = 0;
  // Saves under the path (with the extension question); the path becomes the document
  // path, the modified flag is cleared, the title rebuilt; the recent list unchanged.
  virtual void SaveFile(const QString& path, std::function<void()> done) = 0;
  // Exports the design to the path without a file dialog, the type following the
  // extension. A file that cannot be written is reported in a message box.
  virtual void ExportImage(const QString& path, std::function<void()> done) = 0;

  // --- the editor itself ----------------------------------------------------------
  // Closes the editor as File, Exit does, once the request that asked has been answered;
  // with discardChanges without asking about unsaved changes.
  virtual void Quit(bool discardChanges) = 0;
};

}  // namespace plugin_host
