#pragma once
// The texture library: the picture files of one folder, in a fixed order. The index of an
// entry is what layers store as their texture index.
#include <QString>
#include <memory>

#include "core/texture_entry.h"

namespace render {

// Lists the files of `folder` matching "*.bmp", "*.png", "*.jpg", "*.jpeg", "*.gif", in
// that pattern order. Extensions match without regard to case; within one pattern the
// files are sorted by name so the list is the same on every machine. Nothing is decoded.
// A missing folder gives an empty list.
core::TextureList BuildTextureList(const QString& folder);

// The entry at `index`, or null when the index is outside the list.
std::shared_ptr<core::TextureEntry> TextureByIndex(const core::TextureList& list, int index);

}  // namespace render
