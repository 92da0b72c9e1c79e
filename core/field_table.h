#pragma once
// One table of every field of a layer, and one of the Prefs values that panels and
// plug-ins edit. A row says where the field lives, its file key, its control-protocol
// keys and kind, the paste group it belongs to, the range a panel offers, the animated
// group it is part of, and what an edit of it makes stale. The document file's layer
// keys, the protocol's keys, the paste operations, the clipboard record and the panels
// all walk these tables, so they cannot disagree.
//
// The layer table is in the order a layer section of a document is written.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "core/change_events.h"
#include "core/layer.h"

namespace core {

// How the control protocol reads and writes a value.
enum class ValueKind { Int, Float, Primitive, MaskType, Text, Colour, Flag };

// The storage of a row's value.
enum class FieldType : uint8_t {
  kInt,
  kFloat,
  kText,
  kSpecial,  // not one field of LayerParams (visibility, the colour triple, Enable)
};

// How the document file stores a row.
enum class FileForm : uint8_t {
  kNone,         // not in the file under a key of its own
  kPlain,        // the value as it is
  kByHand,       // the value, with rules for older files that the reader applies itself
  kVisible,      // the layer's flag in the current style
  kPrimitive,    // the primitive's name
  kTextureFile,  // the texture's name (built-in or embedded)
  kFile,         // the picture path, written as "(name)" when the picture is embedded
  kEnable,       // the computed Enable flag
};

// Which paste operation copies a row ("Paste Primitive" copies colour and primitive).
enum class PasteGroup : uint8_t { kNone, kColour, kPrimitive, kLayout, kColors, kMask, kLighting };

// What an edit of a value makes stale.
enum class DirtyScope : uint8_t {
  kNone,       // nothing is drawn from it (a name, an editor-only setting)
  kLayer,      // the layer is rendered again
  kEnable,     // which layers take part changes: every Enable is recomputed, the layer redrawn
  kAllLayers,  // the frame geometry or the background: every layer is rendered again
};

// What an edit of a value needs besides its dirty marks.
enum class AfterEdit : uint8_t {
  kNothing,
  kReloadPicture,     // an Image layer's picture is decoded again (its file, frames, layout)
  kReloadBackground,  // the test mode's background picture is loaded again
};

// The place of a row in its animated group.
enum class AnimRole : uint8_t { kNone, kValue1, kValue2, kSwitch, kAnimate, kCurve };

struct LayerField {
  const char* name = nullptr;  // the file key; for rows without one, the protocol key
  FieldType type = FieldType::kInt;
  int32_t* (*intOf)(LayerParams&) = nullptr;
  float* (*floatOf)(LayerParams&) = nullptr;
  QString* (*textOf)(LayerParams&) = nullptr;
  int capacity = 0;  // text capacity in UTF-16 units, terminator included
  FileForm file = FileForm::kPlain;
  // Control-protocol keys after "Layer<n>." (a second name where the field has two).
  const char* protocol[2] = {nullptr, nullptr};
  ValueKind kind = ValueKind::Int;
  PasteGroup paste = PasteGroup::kNone;
  // The range a panel offers.
  float lo = 0.0f;
  float hi = 0.0f;
  const char* group = nullptr;  // the animated group's stem ("Zoom"), or null
  AnimRole role = AnimRole::kNone;
  DirtyScope dirty = DirtyScope::kLayer;
  AfterEdit after = AfterEdit::kNothing;

  bool IsField() const { return type != FieldType::kSpecial; }
  bool HasProtocolKey(QStringView key) const;
};

// Every layer row, in file order.
const std::vector<LayerField>& LayerFields();
// The row whose name (file key) is `name`, or null.
const LayerField* FindLayerField(QStringView name);
// The row that answers protocol key `key`, or null.
const LayerField* FindLayerProtocolKey(QStringView key);
// The group of fields a row belongs to, for change events (change_events.h).
FieldGroup FieldGroupOf(const LayerField& row);
// What making layer values `a` into `b` makes stale: the widest scope of the rows whose
// values differ (kNone when only names, or nothing, differ).
DirtyScope DifferenceScope(const LayerParams& a, const LayerParams& b);

// The Prefs values reachable by panels and the protocol.
enum class PrefsFieldId : uint8_t {
  kLayers,  // the layer count, read only
  kPreviewFrames,
  kRenderFrames,
  kOutputSizeX,  // the current style's
  kOutputSizeY,
  kOverSampling,
  kAlignHorizontal,
  kBkColor,  // BkColorR, BkColorG, BkColorB as one colour
  kImageType,
  kAnimDuration,
  kAnimLoop,
  kAnimBiDir,
  kUseBgBitmap,
  kBgOffsetX,
  kBgOffsetY,
  kBgFile,
};

struct PrefsField {
  PrefsFieldId id;
  const char* name;      // the file key (BkColor stands for the three colour keys)
  const char* protocol;  // the key after "Prefs.", or null
  ValueKind kind;
  float lo;
  float hi;
  DirtyScope dirty;
  bool readOnly = false;
  AfterEdit after = AfterEdit::kNothing;
};

const std::vector<PrefsField>& PrefsFields();
const PrefsField& PrefsFieldOf(PrefsFieldId id);
const PrefsField* FindPrefsProtocolKey(QStringView key);

// Where a Prefs value lives in a document (the current style's output size); null for
// the read-only layer count, the colour and the text.
int32_t* PrefsIntField(Document& doc, PrefsFieldId id);

}  // namespace core
