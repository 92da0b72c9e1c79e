#pragma once
// The one operation for "a value changed". Panels, the colour picker, the curve and
// shape editors and the control protocol all change the design's values through it:
// it does nothing while the document is being restored or when the stored value would
// stay the same; otherwise, under one edit guard (edit_guard.h), it takes the undo
// snapshot (one per edit scope), stores the value, does what the field table says the
// value needs besides (an Image layer's picture or the background picture loaded again),
// marks dirty exactly what the value affects (the layer; every Enable for visibility and
// solo; every layer for the Prefs values that change the frame geometry), sets the
// modified flag and posts one change (the layer and its group of fields, or kPrefs).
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

// The control protocol's SetValue request: the value edit above (one undo step) and the
// refresh the request asks for, in one edit, followed by one change:
//  - a colour of a layer: every layer is rendered again;
//  - visibility or solo: every Enable recomputed, the frame geometry with it;
//  - a Prefs value: the preferences' limits are applied before anything is drawn (an
//    output size, frame count or oversampling out of range becomes its nearest limit),
//    the document is marked modified and every layer rendered again;
//  - a value of the selected layer: that layer is rendered again;
// the change posted is kPrefs, or the layer's with its group of fields. The refresh also
// runs when a name matched nothing and the value stayed. Nothing at all for an unknown
// key, a layer out of range or a read-only key.
std::optional<SetResult> SetValueRequest(Document& doc, QStringView key, QStringView valueText);

}  // namespace core
