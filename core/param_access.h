#pragma once
// Access to the design's values by dotted name ("Prefs.OutputSizeX", "Layer3.Zoom1"),
// as the control protocol's GetValue and SetValue use it. One table of keys serves
// both directions; each entry names its value kind and binds to its field.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/field_table.h"

namespace core {

class Document;
struct Layer;

// The location of one value. Which pointers are set depends on the kind: Int, Flag,
// Primitive and MaskType use i; Float uses f; Text uses text (with its capacity,
// counting the terminator); Colour uses i, g, b for red, green, blue.
//
// A stored text is cleaned of control characters (text_value.h), except a path: it names
// a file as the system gives it (the writer still cleans what it puts in the file).
struct FieldRef {
  int32_t* i = nullptr;
  int32_t* g = nullptr;
  int32_t* b = nullptr;
  float* f = nullptr;
  QString* text = nullptr;
  int capacity = 0;
  bool path = false;
  bool readOnly = false;
  // Read-only values that are not stored in a field (the layer count).
  int32_t value = 0;
};

// A protocol key and the table row it reaches (a layer row or a Prefs row).
struct ParamKey {
  const char* name;
  ValueKind kind;
  const LayerField* layerField = nullptr;
  const PrefsField* prefsField = nullptr;
  // Binds the key to a document; layer is null for Prefs keys.
  FieldRef Bind(Document& doc, Layer* layer) const;
  // What an edit through this key makes stale.
  DirtyScope Dirty() const { return layerField ? layerField->dirty : prefsField->dirty; }
};

// The 8 keys after "Prefs." and the 170 keys after "Layer<n>.", made from the field
// tables (field_table.h).
const std::vector<ParamKey>& PrefsParamKeys();
const std::vector<ParamKey>& LayerParamKeys();

// One value of a document, bound: where it lives, how it converts, what an edit of it
// makes stale. Made from a protocol key (ResolveParam) or from a table row (BindField).
struct ResolvedParam {
  int layerNumber = 0;            // 0 for a Prefs value, else 1..layer count
  const ParamKey* key = nullptr;  // the protocol key, when resolved from one
  ValueKind kind = ValueKind::Int;
  DirtyScope dirty = DirtyScope::kLayer;
  FieldRef field;
  // The table row (one of the two): what an edit of the value needs besides the store.
  const LayerField* layerRow = nullptr;
  const PrefsField* prefsRow = nullptr;
};

// The value of a layer row (layerNumber 1..count) or a Prefs row; nothing for a layer
// number out of range.
std::optional<ResolvedParam> BindField(Document& doc, int layerNumber, const LayerField& row);
ResolvedParam BindField(Document& doc, const PrefsField& row);

// Matching is exact and case-sensitive. "Layer" is followed by a number read with
// ParseNumber; the layer is that number minus 1, truncated toward zero, plus 1, and the
// key name follows the first "." after that number (so "Layer3.Zoom1" and
// "Layer3.9.Zoom1" both reach layer 3). Unknown keys, a missing ".", and layer numbers
// outside 1..count give nothing.
std::optional<ResolvedParam> ResolveParam(Document& doc, QStringView key);

// The value's text: "%d" for int and flag, "%.2f" for float, the name for primitive and
// mask type (empty when the index has no name), the text itself, and R * 65536 +
// G * 256 + B (components taken modulo 256) for a colour. Nothing for an unknown key.
std::optional<QString> GetValue(Document& doc, QStringView key);

// A value converted by its key's kind, ready to be compared with the field and stored.
struct ConvertedValue {
  bool valid = false;  // false: nothing to store (a name that matches none, a read-only key)
  int32_t i = 0;       // Int, Flag, Primitive, MaskType; red of a Colour
  int32_t g = 0;
  int32_t b = 0;
  float f = 0.0f;
  QString text;
};

// Converts valueText by the key's kind: numbers with ParseNumber (int and flag truncated
// toward zero, saturated; a float beyond the float range becomes the largest float of
// its sign), names matched exactly, text cleaned and cut at the field's capacity, a
// colour split into R, G, B bytes.
ConvertedValue ConvertValue(const ResolvedParam& param, QStringView valueText);
// Whether storing v would change the field.
bool Differs(const ResolvedParam& param, const ConvertedValue& v);
void Store(const ResolvedParam& param, const ConvertedValue& v);

// Typed values for the panels (a text is cleaned and cut at the field's capacity when
// stored).
ConvertedValue IntValue(int32_t v);
ConvertedValue FloatValue(float v);
ConvertedValue TextValue(const QString& v);
ConvertedValue ColourValue(int32_t red, int32_t green, int32_t blue);

struct SetResult {
  ResolvedParam param;
  bool changed = false;  // the stored value is different now
};

// Converts and stores (see ConvertValue). Nothing for an unknown key; read-only keys and
// names that match nothing are resolved but left unchanged. A plain store: no snapshot,
// no dirty marks, no modified flag, no render request. Edits go through EditValue
// (value_edit.h), which does all of those.
std::optional<SetResult> SetValue(Document& doc, QStringView key, QStringView valueText);

// The mask type names of the control protocol, 0..3.
QString MaskTypeName(int index);

}  // namespace core
