#pragma once
// The rows of every parameter panel, as tables. A row is one control bound to one value
// of the design (a row of the core's field table, or a Prefs value), with its label by
// Controls identifier (the constants of control_texts.h), its widget kind and its range; rows without a value
// are the groups, headings and buttons the panel lays out between them. The panels are built from these rows,
// their tests walk them, and a language file translates every label through the identifiers.
//
// Layout of an animated group: its value 1 row carries the line's label and is followed
// by the animate, value 2 and curve rows of the same group, placed under the "From",
// "Animate" and "To" headings.
#include <QString>
#include <cstdint>
#include <vector>

#include "core/field_table.h"

namespace app {

class LanguageTable;

enum class PanelKind : uint8_t { kPrefs, kPrimitive, kLayout, kColors, kMask, kLighting };

enum class ControlKind : uint8_t {
  kGroup,       // a titled group holding the rows after it, up to the next group
  kHeading,     // a heading line
  kColumns,     // the "From", "Animate", "To" headings: textId and the two identifiers after it
  kInt,         // a number field (spin box)
  kFloat,       // a number field with two decimals
  kCheck,       // a check box labelled with its text
  kRadio,       // one button of a choice, storing `choice`
  kChoice,      // a list of the fixed names `choices`, storing the index
  kPrimitive,   // the primitive types by name
  kTexture,     // the texture list (and the layer's own texture)
  kFont,        // the installed fonts, or a name typed in
  kLine,        // one line of text
  kFile,        // a picture's path, with a button that browses for one
  kShape,       // the shape's path text, with "Edit" that opens the shape editor
  kColour,      // a swatch that opens the colour picker on the value
  kCurve,       // the curve selector 0..4 with its right-click menu
  kApply,       // the preferences panel's "Set"
  kDragHandle,  // drags the layer's offset (see offset_drag.h)
};

struct PanelRow {
  PanelKind panel = PanelKind::kPrefs;
  ControlKind kind = ControlKind::kHeading;
  const char* field = nullptr;       // field-table name (file key) or Prefs field name
  int textId = 0;                    // Controls identifier of the label; 0: none
  const char* text = nullptr;        // a fixed label where no Controls text names the value
  int choice = 0;                    // kRadio: the value the button stores
  std::vector<const char*> choices;  // kChoice
  float lo = 0.0f;                   // kInt, kFloat
  float hi = 0.0f;
  bool sameLine = false;  // placed after the previous row's control, on its line
  // The value the row is bound to (set for value rows of layer panels and of the
  // preferences panel respectively).
  const core::LayerField* layerField = nullptr;
  const core::PrefsField* prefsField = nullptr;

  bool IsValue() const { return layerField != nullptr || prefsField != nullptr; }
  // The place of the row in an animated group (kNone outside one).
  core::AnimRole Role() const { return layerField ? layerField->role : core::AnimRole::kNone; }
  // A name unique within its panel, for finding the control: the field name, with
  // "=<choice>" for a radio button; the kind's name for rows without a value.
  QString ControlName() const;
  // The label's text in the language table (the fixed text where there is no
  // identifier; empty where there is neither).
  QString Label(const LanguageTable& language) const;
};

// The preferences panel (the document entry).
const std::vector<PanelRow>& PrefsPanelRows();
// The primitive panel of a type: the "Primitive" group with "Type:", then exactly the
// parameters the type reads.
const std::vector<PanelRow>& PrimitivePanelRows(int primitiveType);
// The effect panel of kind kLayout, kColors, kMask or kLighting.
const std::vector<PanelRow>& EffectPanelRows(PanelKind kind);
// The Controls identifier of an effect panel's heading.
int EffectPanelTitleId(PanelKind kind);
// The names the tables built so far use that the field tables lack (such a row shows the
// name and edits nothing); empty unless a table is wrong.
const std::vector<QString>& PanelRowProblems();

// Every row of every panel: the preferences panel, the primitive panels of all types,
// the four effect panels.
std::vector<const PanelRow*> AllPanelRows();

}  // namespace app
