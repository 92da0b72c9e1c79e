#include "core/value_edit.h"

#include "core/document.h"
#include "core/edit_guard.h"
#include "core/edit_operations.h"
#include "core/edit_scope.h"

namespace core {

namespace {

AfterEdit AfterEditOf(const ResolvedParam& param) {
  if (param.layerRow != nullptr) return param.layerRow->after;
  if (param.prefsRow != nullptr) return param.prefsRow->after;
  return AfterEdit::kNothing;
}

FieldGroup GroupOf(const ResolvedParam& param) {
  return param.layerRow != nullptr ? FieldGroupOf(*param.layerRow) : FieldGroup::kAll;
}

Change ChangeOf(const ResolvedParam& param) {
  return param.layerNumber > 0 ? Change::Layer(param.layerNumber - 1, GroupOf(param))
                               : Change::Of(ChangeKind::kPrefs);
}

// Stores the value and does what the field needs besides, under the caller's guard.
void StoreUnderGuard(EditGuard& guard, const ResolvedParam& param, const ConvertedValue& value) {
  Document& doc = guard.Doc();
  guard.Snapshot();
  Store(param, value);
  switch (AfterEditOf(param)) {
    case AfterEdit::kNothing:
      break;
    case AfterEdit::kReloadPicture:
      if (Layer* layer = doc.LayerByNumber(param.layerNumber);
          layer != nullptr && layer->Primitive == kPrimImage && doc.reloadLayerImage)
        doc.reloadLayerImage(doc, *layer);
      break;
    case AfterEdit::kReloadBackground:
      if (doc.reloadBackground) doc.reloadBackground(doc);
      break;
  }
  guard.MarkStale(param.dirty, param.layerNumber - 1);
  guard.SetModified();
  guard.Post(ChangeOf(param));
}

}  // namespace

bool EditValue(Document& doc, const ResolvedParam& param, const ConvertedValue& value) {
  if (doc.Restoring() || !Differs(param, value)) return false;
  EditGuard guard(doc);
  StoreUnderGuard(guard, param, value);
  return true;
}

std::optional<SetResult> EditValue(Document& doc, QStringView key, QStringView valueText) {
  const std::optional<ResolvedParam> r = ResolveParam(doc, key);
  if (!r) return std::nullopt;
  SetResult result{*r, false};
  result.changed = EditValue(doc, *r, ConvertValue(*r, valueText));
  return result;
}

std::optional<SetResult> SetValueRequest(Document& doc, QStringView key, QStringView valueText) {
  const int selected = doc.currentLayer;
  const std::optional<ResolvedParam> r = ResolveParam(doc, key);
  if (!r || r->field.readOnly) return std::nullopt;
  const ConvertedValue value = ConvertValue(*r, valueText);
  SetResult result{*r, false};
  EditScope step(doc);
  EditGuard guard(doc);
  if (!doc.Restoring() && Differs(*r, value)) {
    StoreUnderGuard(guard, *r, value);
    result.changed = true;
  }
  const int entry = r->layerNumber;
  if (r->kind == ValueKind::Colour && entry > 0) {
    guard.MarkEveryLayerDirty();
  } else if (r->kind == ValueKind::Flag) {
    doc.ComputeAllEnable();
    doc.RecomputeDerivedSizes();
  }
  if (entry == 0) {
    ApplyPrefsLimits(doc);
  } else if (entry == selected) {
    guard.MarkStale(DirtyScope::kLayer, entry - 1);
  }
  guard.Post(ChangeOf(*r));
  return result;
}

}  // namespace core
