#include "core/value_edit.h"

#include "core/document.h"
#include "core/edit_commit.h"

namespace core {

bool EditValue(Document& doc, const ResolvedParam& param, const ConvertedValue& value) {
  if (doc.suspended != 0 || !Differs(param, value)) return false;
  EditEffect e;
  e.dirty = param.dirty;
  e.layerIndex = param.layerNumber - 1;
  e.prefsChanged = param.layerNumber == 0;
  CommitEdit(doc, e, [&] { Store(param, value); });
  return true;
}

std::optional<SetResult> EditValue(Document& doc, QStringView key, QStringView valueText) {
  const std::optional<ResolvedParam> r = ResolveParam(doc, key);
  if (!r) return std::nullopt;
  SetResult result{*r, false};
  result.changed = EditValue(doc, *r, ConvertValue(*r, valueText));
  return result;
}

}  // namespace core
