#pragma once
// Every field of LayerParams, in the field table's order, for code that must walk the
// whole record (the clipboard block's writer and reader, and tests that check a copy
// misses nothing). v is called with int32_t&, float& or QString& (const when p is const).
#include <type_traits>

#include "core/field_table.h"
#include "core/layer.h"

namespace core {

template <class P, class V>
void VisitLayerFields(P& p, V&& v) {
  static_assert(std::is_same_v<std::remove_const_t<P>, LayerParams>);
  // The table's accessors take a mutable record; a const one is only read.
  LayerParams& m = const_cast<LayerParams&>(p);
  for (const LayerField& f : LayerFields()) {
    switch (f.type) {
      case FieldType::kInt:
        if constexpr (std::is_const_v<P>)
          v(static_cast<const int32_t&>(*f.intOf(m)));
        else
          v(*f.intOf(m));
        break;
      case FieldType::kFloat:
        if constexpr (std::is_const_v<P>)
          v(static_cast<const float&>(*f.floatOf(m)));
        else
          v(*f.floatOf(m));
        break;
      case FieldType::kText:
        if constexpr (std::is_const_v<P>)
          v(static_cast<const QString&>(*f.textOf(m)));
        else
          v(*f.textOf(m));
        break;
      case FieldType::kSpecial:
        break;
    }
  }
}

// Copies the rows of the paste groups `groups` accepts from src into dst.
template <class Pred>
void CopyFieldGroups(LayerParams& dst, const LayerParams& src, Pred groups) {
  LayerParams& s = const_cast<LayerParams&>(src);
  for (const LayerField& f : LayerFields()) {
    if (!groups(f.paste)) continue;
    switch (f.type) {
      case FieldType::kInt:
        *f.intOf(dst) = *f.intOf(s);
        break;
      case FieldType::kFloat:
        *f.floatOf(dst) = *f.floatOf(s);
        break;
      case FieldType::kText:
        *f.textOf(dst) = *f.textOf(s);
        break;
      case FieldType::kSpecial:
        break;
    }
  }
}

}  // namespace core
