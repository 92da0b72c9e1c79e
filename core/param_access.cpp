#include "core/param_access.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/document.h"
#include "core/field_table.h"
#include "core/parse_number.h"
#include "core/primitive_table.h"
#include "core/text_value.h"
#include "core/trunc_to_int.h"

namespace core {

namespace {

FieldRef IntRef(int32_t* p) {
  FieldRef r;
  r.i = p;
  return r;
}
FieldRef FloatRef(float* p) {
  FieldRef r;
  r.f = p;
  return r;
}
FieldRef TextRef(QString* p, int capacity, bool path = false) {
  FieldRef r;
  r.text = p;
  r.capacity = capacity;
  r.path = path;
  return r;
}

// The text a field stores for v.
QString FieldText(const FieldRef& f, const QString& v) {
  return CutToCapacity(f.path ? v : CleanTextValue(v), f.capacity);
}
FieldRef ColourRef(int32_t* red, int32_t* green, int32_t* blue) {
  FieldRef r;
  r.i = red;
  r.g = green;
  r.b = blue;
  return r;
}

}  // namespace

FieldRef ParamKey::Bind(Document& doc, Layer* layer) const {
  if (prefsField != nullptr) {
    switch (prefsField->id) {
      case PrefsFieldId::kLayers: {
        FieldRef r;
        r.readOnly = true;
        r.value = doc.LayerCount();
        return r;
      }
      case PrefsFieldId::kBkColor:
        return ColourRef(&doc.prefs.BkColorR, &doc.prefs.BkColorG, &doc.prefs.BkColorB);
      case PrefsFieldId::kBgFile:
        return TextRef(&doc.prefs.BgFile, kPathCapacity, true);
      default:
        return IntRef(PrefsIntField(doc, prefsField->id));
    }
  }
  const LayerField& f = *layerField;
  switch (f.type) {
    case FieldType::kInt:
      return IntRef(f.intOf(*layer));
    case FieldType::kFloat:
      return FloatRef(f.floatOf(*layer));
    case FieldType::kText:
      return TextRef(f.textOf(*layer), f.capacity, f.file == FileForm::kFile);
    case FieldType::kSpecial:
      break;
  }
  if (f.kind == ValueKind::Colour) return ColourRef(&layer->ColR, &layer->ColG, &layer->ColB);
  return IntRef(&doc.Visible(layer->index));  // "Visible": the flag in the current style
}

std::optional<ResolvedParam> BindField(Document& doc, int layerNumber, const LayerField& row) {
  Layer* layer = doc.LayerByNumber(layerNumber);
  if (layer == nullptr) return std::nullopt;
  const ParamKey key{row.name, row.kind, &row, nullptr};
  ResolvedParam r;
  r.layerNumber = layerNumber;
  r.kind = row.kind;
  r.dirty = row.dirty;
  r.field = key.Bind(doc, layer);
  r.layerRow = &row;
  return r;
}

ResolvedParam BindField(Document& doc, const PrefsField& row) {
  const ParamKey key{row.name, row.kind, nullptr, &row};
  ResolvedParam r;
  r.kind = row.kind;
  r.dirty = row.dirty;
  r.field = key.Bind(doc, nullptr);
  r.prefsRow = &row;
  return r;
}

const std::vector<ParamKey>& PrefsParamKeys() {
  static const std::vector<ParamKey> keys = [] {
    std::vector<ParamKey> k;
    for (const PrefsField& f : PrefsFields())
      if (f.protocol != nullptr) k.push_back({f.protocol, f.kind, nullptr, &f});
    return k;
  }();
  return keys;
}

const std::vector<ParamKey>& LayerParamKeys() {
  static const std::vector<ParamKey> keys = [] {
    std::vector<ParamKey> k;
    for (const LayerField& f : LayerFields())
      for (const char* name : f.protocol)
        if (name != nullptr) k.push_back({name, f.kind, &f, nullptr});
    return k;
  }();
  return keys;
}

QString MaskTypeName(int index) {
  static const char* const names[] = {"Rotate", "Radius", "Horizontal", "Vertical"};
  if (index < 0 || index > 3) return QString();
  return QString::fromLatin1(names[index]);
}

namespace {

const ParamKey* FindKey(const std::vector<ParamKey>& table, QStringView name) {
  for (const ParamKey& k : table)
    if (name == QLatin1String(k.name)) return &k;
  return nullptr;
}

}  // namespace

std::optional<ResolvedParam> ResolveParam(Document& doc, QStringView key) {
  static constexpr QStringView kPrefs = u"Prefs.";
  static constexpr QStringView kLayer = u"Layer";
  ResolvedParam r;
  if (key.startsWith(kPrefs)) {
    r.key = FindKey(PrefsParamKeys(), key.mid(kPrefs.size()));
    if (!r.key) return std::nullopt;
    r.layerNumber = 0;
    r.kind = r.key->kind;
    r.dirty = r.key->Dirty();
    r.field = r.key->Bind(doc, nullptr);
    r.prefsRow = r.key->prefsField;
    return r;
  }
  if (!key.startsWith(kLayer)) return std::nullopt;
  const QStringView rest = key.mid(kLayer.size());
  qsizetype stop = 0;
  const double n = ParseNumber(rest, &stop);
  // The name follows the first "." after the number's digits. The reader also consumes
  // a "." that no digit follows ("3.Zoom1"), so the search starts at that dot; a
  // fractional number ("3.9.Zoom1") is skipped whole.
  const qsizetype from = stop > 0 && rest[stop - 1] == u'.' ? stop - 1 : stop;
  const qsizetype dot = rest.indexOf(u'.', from);
  if (dot < 0) return std::nullopt;
  const int64_t number = static_cast<int64_t>(TruncToInt(n - 1.0)) + 1;
  if (number < 1 || number > doc.LayerCount()) return std::nullopt;
  r.key = FindKey(LayerParamKeys(), rest.mid(dot + 1));
  if (!r.key) return std::nullopt;
  r.layerNumber = static_cast<int>(number);
  r.kind = r.key->kind;
  r.dirty = r.key->Dirty();
  r.field = r.key->Bind(doc, doc.LayerByNumber(r.layerNumber));
  r.layerRow = r.key->layerField;
  return r;
}

std::optional<QString> GetValue(Document& doc, QStringView key) {
  const std::optional<ResolvedParam> r = ResolveParam(doc, key);
  if (!r) return std::nullopt;
  const FieldRef& f = r->field;
  switch (r->kind) {
    case ValueKind::Int:
    case ValueKind::Flag:
      return QString::number(f.readOnly ? f.value : *f.i);
    case ValueKind::Float:
      return QString::asprintf("%.2f", static_cast<double>(*f.f));
    case ValueKind::Primitive:
      return PrimitiveName(*f.i);
    case ValueKind::MaskType:
      return MaskTypeName(*f.i);
    case ValueKind::Text:
      return *f.text;
    case ValueKind::Colour:
      return QString::number((*f.i & 0xFF) * 65536 + (*f.g & 0xFF) * 256 + (*f.b & 0xFF));
  }
  return std::nullopt;
}

ConvertedValue ConvertValue(const ResolvedParam& param, QStringView valueText) {
  ConvertedValue v;
  if (param.field.readOnly) return v;
  const double number = ParseNumber(valueText);
  v.valid = true;
  switch (param.kind) {
    case ValueKind::Int:
    case ValueKind::Flag:
      v.i = TruncToInt(number);
      break;
    case ValueKind::Float:
      // Digits beyond the float range accumulate to infinity; store the largest float.
      v.f = std::isfinite(number) ? static_cast<float>(number)
                                  : std::copysign(FLT_MAX, static_cast<float>(number));
      break;
    case ValueKind::Primitive:
      v.i = PrimitiveByName(valueText);
      v.valid = v.i >= 0;
      break;
    case ValueKind::MaskType:
      v.valid = false;
      for (int i = 0; i < 4; ++i) {
        if (valueText == MaskTypeName(i)) {
          v.i = i;
          v.valid = true;
          break;
        }
      }
      break;
    case ValueKind::Text:
      v.text = FieldText(param.field, valueText.toString());
      break;
    case ValueKind::Colour: {
      const int32_t c = TruncToInt(number);
      v.i = (c >> 16) & 0xFF;
      v.g = (c >> 8) & 0xFF;
      v.b = c & 0xFF;
      break;
    }
  }
  return v;
}

bool Differs(const ResolvedParam& param, const ConvertedValue& v) {
  if (!v.valid || param.field.readOnly) return false;
  const FieldRef& f = param.field;
  switch (param.kind) {
    case ValueKind::Int:
    case ValueKind::Flag:
    case ValueKind::Primitive:
    case ValueKind::MaskType:
      return *f.i != v.i;
    case ValueKind::Float:
      // Bit patterns, so that -0 and a NaN from a file count as changes too.
      return std::memcmp(f.f, &v.f, sizeof(float)) != 0;
    case ValueKind::Text:
      return *f.text != FieldText(f, v.text);
    case ValueKind::Colour:
      return *f.i != v.i || *f.g != v.g || *f.b != v.b;
  }
  return false;
}

void Store(const ResolvedParam& param, const ConvertedValue& v) {
  if (!v.valid || param.field.readOnly) return;
  const FieldRef& f = param.field;
  switch (param.kind) {
    case ValueKind::Int:
    case ValueKind::Flag:
    case ValueKind::Primitive:
    case ValueKind::MaskType:
      *f.i = v.i;
      break;
    case ValueKind::Float:
      *f.f = v.f;
      break;
    case ValueKind::Text:
      *f.text = FieldText(f, v.text);
      break;
    case ValueKind::Colour:
      *f.i = v.i;
      *f.g = v.g;
      *f.b = v.b;
      break;
  }
}

ConvertedValue IntValue(int32_t v) {
  ConvertedValue c;
  c.valid = true;
  c.i = v;
  return c;
}

ConvertedValue FloatValue(float v) {
  ConvertedValue c;
  c.valid = true;
  c.f = v;
  return c;
}

ConvertedValue TextValue(const QString& v) {
  ConvertedValue c;
  c.valid = true;
  c.text = v;
  return c;
}

ConvertedValue ColourValue(int32_t red, int32_t green, int32_t blue) {
  ConvertedValue c;
  c.valid = true;
  c.i = red & 0xFF;
  c.g = green & 0xFF;
  c.b = blue & 0xFF;
  return c;
}

std::optional<SetResult> SetValue(Document& doc, QStringView key, QStringView valueText) {
  std::optional<ResolvedParam> r = ResolveParam(doc, key);
  if (!r) return std::nullopt;
  SetResult result{*r, false};
  const ConvertedValue v = ConvertValue(*r, valueText);
  result.changed = Differs(*r, v);
  if (result.changed) Store(*r, v);
  return result;
}

}  // namespace core
