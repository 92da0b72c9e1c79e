#pragma once
// What the control protocol and the plug-in host ask of the editor window. The main
// window implements it; every call runs on the user-interface thread and returns once
// its work (message boxes included) is done.
#include <QString>
#include <functional>
#include <vector>

#include "app/menu_commands.h"

namespace core {
class Document;
}

namespace app {

class EditorHost {
 public:
  virtual ~EditorHost() = default;

  virtual core::Document& Doc() = 0;

  // The selected layer-list entry: 0 the document, 1..N a layer.
  virtual int SelectedEntry() const = 0;
  // Selects an entry as a click in the layer list does (panels shown for it).
  virtual void SelectEntry(int entry) = 0;
  // Reload the preferences panel, or a layer's panels and previews, from the document.
  virtual void ReloadPrefsPanel() = 0;
  virtual void ReloadLayerPanels(int number) = 0;
  // Redraw one layer's row of the layer list.
  virtual void RebuildLayerRow(int number) = 0;

  // The caption (the window title, also the protocol's reply slot).
  virtual QString Caption() const = 0;
  virtual void SetCaption(const QString& text) = 0;
  // The title from the file name and the modified flag.
  virtual void RebuildTitle() = 0;
  // Buffers set up again; with primitivesToo every layer rendered again; renderer woken.
  virtual void RerenderAll(bool primitivesToo) = 0;

  // Open, save and export with the editor's questions and messages; they return when
  // done (a save or an export runs beside the window with its progress dialog).
  virtual bool OpenFile(const QString& path) = 0;
  virtual bool SaveFile(const QString& path) = 0;
  virtual bool ExportImage(const QString& path) = 0;

  // The Plugins popup: one item per entry; choosing item i calls launch(i).
  virtual void SetPluginMenu(const std::vector<PluginMenuEntry>& entries,
                             std::function<void(int)> launch) = 0;
  // The curve editor dialog for user curve 1..4 (true on OK); the AnimCurve items stay
  // disabled until it is set.
  virtual void SetCurveEditor(std::function<bool(int curve)> edit) = 0;
};

}  // namespace app
