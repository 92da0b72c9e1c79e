#pragma once
// One texture file of the texture library, and the ordered list of them.
// The height map is decoded lazily on first use (render/primitives/texture.h);
// loadOnce makes that happen exactly once even when several threads sample first.
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace core {

struct TextureEntry {
  QString Path;       // full path of the file
  QString Name;       // file name without its extension; what documents store
  QString Extension;  // from the last ".", including the dot
  int32_t Width = 0;  // valid once loaded; 0 x 0 when the file cannot be decoded
  int32_t Height = 0;
  std::vector<uint32_t> Heights;  // Width x Height values 0..255, row-major, top row first
  bool Loaded = false;
  std::once_flag loadOnce;
};

using TextureList = std::vector<std::shared_ptr<TextureEntry>>;

}  // namespace core
