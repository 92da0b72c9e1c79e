#pragma once
// Access to the design's values by dotted name ("Prefs.OutputSizeX", "Layer3.Zoom1"),
// as the control protocol's GetValue and SetValue use it. One table of keys serves
// both directions; each entry names its value kind and binds to its field.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace core {

class Document;
struct Layer;

enum class ValueKind { Int, Float, Primitive, MaskType, Text, Colour, Flag };

// The location of one value. Which pointers are set depends on the kind: Int, Flag,
// Primitive and MaskType use i; Float uses f; Text uses text (with its capacity,
// counting the terminator); Colour uses i, g, b for red, green, blue.
struct FieldRef {
  int32_t* i = nullptr;
  int32_t* g = nullptr;
  int32_t* b = nullptr;
  float* f = nullptr;
  QString* text = nullptr;
  int capacity = 0;
  bool readOnly = false;
  // Read-only values that are not stored in a field (the layer count).
  int32_t value = 0;
};

struct ParamKey {
  const char* name;
  ValueKind kind;
  // Binds the key to a document; layer is null for Prefs keys.
  FieldRef (*bind)(Document& doc, Layer* layer);
};

// The 8 keys after "Prefs." and the 170 keys after "Layer<n>.".
const std::vector<ParamKey>& PrefsParamKeys();
const std::vector<ParamKey>& LayerParamKeys();

struct ResolvedParam {
  int layerNumber = 0;  // 0 for a Prefs key, else 1..layer count
  const ParamKey* key = nullptr;
  FieldRef field;
};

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

// Converts valueText by the key's kind and stores it: numbers with ParseNumber (int and
// flag truncated toward zero, saturated; a float beyond the float range is stored as the
// largest float of its sign), names matched exactly (no match leaves the
// field), text cut at the field's capacity, a colour split into R, G, B bytes. Returns
// what was addressed so the caller can refresh it, or nothing for an unknown key. Read-
// only keys are resolved but left unchanged. No snapshot, no refresh, no modified flag:
// the caller (the control protocol) does those.
std::optional<ResolvedParam> SetValue(Document& doc, QStringView key, QStringView valueText);

// The mask type names of the control protocol, 0..3.
QString MaskTypeName(int index);

}  // namespace core
