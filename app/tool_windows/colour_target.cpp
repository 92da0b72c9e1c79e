#include "app/tool_windows/colour_target.h"

#include "core/field_table.h"
#include "core/param_access.h"
#include "core/picker_colour.h"
#include "core/value_edit.h"

namespace tool_windows {

namespace {

std::optional<core::ResolvedParam> Bind(core::Document& doc, const ColourTarget& t) {
  switch (t.kind) {
    case ColourTarget::Kind::kLayerColour:
      return core::BindField(doc, t.layerNumber, *core::FindLayerField(u"Color"));
    case ColourTarget::Kind::kBackground:
      return core::BindField(doc, core::PrefsFieldOf(core::PrefsFieldId::kBkColor));
    case ColourTarget::Kind::kNone:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<uint32_t> ColourTarget::Read(core::Document& doc) const {
  const auto param = Bind(doc, *this);
  if (!param || !param->field.i || !param->field.g || !param->field.b) return std::nullopt;
  return core::PickerWord({*param->field.i, *param->field.g, *param->field.b});
}

bool ColourTarget::Write(core::Document& doc, uint32_t rgb) const {
  const auto param = Bind(doc, *this);
  if (!param) return false;
  const core::Rgb c = core::FromPickerWord(rgb);
  return core::EditValue(doc, *param, core::ColourValue(c.r, c.g, c.b));
}

}  // namespace tool_windows
