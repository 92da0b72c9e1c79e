#include "storage/document_layer_keys.h"

#include "core/field_table.h"

namespace storage {

namespace {

LayerKeyKind KindOf(const core::LayerField& f) {
  switch (f.file) {
    case core::FileForm::kVisible:
      return LayerKeyKind::Visible;
    case core::FileForm::kPrimitive:
      return LayerKeyKind::Primitive;
    case core::FileForm::kTextureFile:
      return LayerKeyKind::TextureFile;
    case core::FileForm::kFile:
      return LayerKeyKind::File;
    case core::FileForm::kEnable:
      return LayerKeyKind::Enable;
    case core::FileForm::kNone:
    case core::FileForm::kPlain:
    case core::FileForm::kByHand:
      break;
  }
  switch (f.type) {
    case core::FieldType::kFloat:
      return LayerKeyKind::Float;
    case core::FieldType::kText:
      return LayerKeyKind::Text;
    case core::FieldType::kInt:
    case core::FieldType::kSpecial:
      break;
  }
  return LayerKeyKind::Int;
}

// The file's keys are the field table's rows that the file stores, in table order.
std::vector<LayerKey> BuildTable() {
  std::vector<LayerKey> keys;
  for (const core::LayerField& f : core::LayerFields()) {
    if (f.file == core::FileForm::kNone) continue;
    LayerKey k{f.name, KindOf(f)};
    k.intField = f.intOf;
    k.floatField = f.floatOf;
    k.textField = f.textOf;
    k.capacity = f.capacity;
    k.readByHand = f.file == core::FileForm::kByHand;
    keys.push_back(k);
  }
  return keys;
}

}  // namespace

const std::vector<LayerKey>& LayerKeys() {
  static const std::vector<LayerKey> table = BuildTable();
  return table;
}

}  // namespace storage
