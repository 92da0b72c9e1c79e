#pragma once
// What every control of the parameter panels shares: the document, the texts, the layer
// the layer panels edit, what the panels ask of the window, and the one way a control
// changes the design.
//
// Controls never write fields: a gesture (a committed field, a click, a choice, a press
// and release of a spin box's arrows) becomes one call of the core's value edit inside an
// edit scope, so it is one undo step; nothing is written while the document is being
// restored. What a value needs besides (a picture loaded again) the field table says and
// the value edit does. After a change the panels reload from the core's change events.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/panel_rows.h"
#include "app/tool_windows/colour_target.h"
#include "core/edit_scope.h"
#include "core/param_access.h"

namespace core {
class Document;
}

namespace app {

class LanguageTable;

// What the panels ask of the window; each may be empty (the control then does nothing).
struct PanelServices {
  // Opens the colour picker on a layer's colour or the background colour.
  std::function<void(const tool_windows::ColourTarget&)> openColourPicker;
  // Opens the shape editor on layer n.
  std::function<void(int layerNumber)> openShapeEditor;
  // A picture file chosen in a dialog that starts at `current` (empty: cancelled).
  std::function<QString(const QString& current)> choosePicture;
  // The strip view's zoom in eighths, for the drag handle (8 when empty).
  std::function<int()> viewZoom;
};

class PanelContext {
 public:
  PanelContext(core::Document& doc, const LanguageTable& language);
  ~PanelContext();
  PanelContext(const PanelContext&) = delete;
  PanelContext& operator=(const PanelContext&) = delete;

  core::Document& Doc() { return m_doc; }
  const LanguageTable& Language() const { return m_language; }
  PanelServices& Services() { return m_services; }

  // The layer the layer panels show (1..count; 0 while the document entry is shown).
  int LayerNumber() const { return m_layerNumber; }
  void SetLayerNumber(int number) { m_layerNumber = number; }

  // The installed font families the font fields offer.
  QStringList Fonts() const;
  void SetFonts(const QStringList& fonts) { m_fonts = fonts; }

  // The value a row stands for in the document now; nothing for rows without a value
  // or a layer that does not exist.
  std::optional<core::ResolvedParam> Bind(const PanelRow& row);

  // One value edit for the row (in an edit scope: one undo step, or part of the open
  // gesture's). Returns whether the stored value changed.
  bool Commit(const PanelRow& row, const core::ConvertedValue& value);
  // The same for a field of the layer shown, without a row (the drag handle).
  bool CommitLayerField(const core::LayerField& field, const core::ConvertedValue& value);

  // A press ... release of a control: the edits in between are one undo step.
  void BeginGesture();
  void EndGesture();

 private:
  bool CommitParam(const std::optional<core::ResolvedParam>& param, const core::ConvertedValue& value);

  core::Document& m_doc;
  const LanguageTable& m_language;
  PanelServices m_services;
  int m_layerNumber = 0;
  QStringList m_fonts;
  std::optional<core::EditScope> m_gesture;
};

}  // namespace app
