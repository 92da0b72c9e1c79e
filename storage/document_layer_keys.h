#pragma once
// The keys of a layer section of a document, in the order they are written.
// The writer walks this table; the reader walks it too and then applies the rules
// for older files to the entries marked as read by hand.
#include <QString>
#include <cstdint>
#include <vector>

#include "core/layer.h"

namespace storage {

enum class LayerKeyKind {
  Int,
  Float,
  Text,
  // Keys whose value is not a plain field:
  Visible,      // the layer's flag in the current style
  Primitive,    // the primitive's name
  TextureFile,  // the texture's name (built-in or embedded)
  File,         // the picture path, written as "(name)"
  Enable,       // the computed Enable flag
};

struct LayerKey {
  const char* key;
  LayerKeyKind kind;
  int32_t* (*intField)(core::LayerParams&) = nullptr;
  float* (*floatField)(core::LayerParams&) = nullptr;
  QString* (*textField)(core::LayerParams&) = nullptr;
  int capacity = 0;         // text capacity in UTF-16 units, terminator included
  bool readByHand = false;  // the reader handles this key with the older-file rules
};

const std::vector<LayerKey>& LayerKeys();

}  // namespace storage
