#pragma once
// The one operation for "a value changed". Panels, the colour picker, the curve and
// shape editors and the control protocol all change the design's values through it:
// it does nothing while the document is being restored (suspended) or when the stored
// value would stay the same; otherwise it raises the edit generation, takes the
// document lock, takes the undo snapshot (one per edit scope), stores the value, marks
// dirty exactly what the value affects (the layer; every Enable for visibility and solo;
// every layer for the Prefs values that change the frame geometry), sets the modified
// flag, tells the notifier (LayerChanged or PrefsChanged) and requests a render.
//
// Call it on the thread that edits the document (the editor's user-interface thread).
#include <QStringView>
#include <optional>

#include "core/param_access.h"

namespace core {

class Document;

// Returns true when the value changed.
bool EditValue(Document& doc, const ResolvedParam& param, const ConvertedValue& value);

// Through a protocol key ("Prefs.OutputSizeX", "Layer3.Zoom1") and its text, converted
// as SetValue converts it. Nothing for an unknown key.
std::optional<SetResult> EditValue(Document& doc, QStringView key, QStringView valueText);

}  // namespace core
