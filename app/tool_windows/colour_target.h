#pragma once
// What the colour picker edits: a layer's colour, the background colour, or nothing (the
// opener only listens to the picker's reports).
#include <cstdint>
#include <optional>

namespace core {
class Document;
}

namespace tool_windows {

struct ColourTarget {
  enum class Kind { kNone, kLayerColour, kBackground };
  Kind kind = Kind::kNone;
  int layerNumber = 0;  // 1..count for kLayerColour

  static ColourTarget None() { return {}; }
  static ColourTarget LayerColour(int number) { return {Kind::kLayerColour, number}; }
  static ColourTarget Background() { return {Kind::kBackground, 0}; }

  // The target's colour as 0x00RRGGBB; nothing for kNone or a layer that no longer exists.
  std::optional<uint32_t> Read(core::Document& doc) const;
  // Stores the colour as one value edit (EditValue): undo step (or the open edit
  // scope's), dirty marks, modified flag, notification, render request. Returns whether
  // the stored colour changed.
  bool Write(core::Document& doc, uint32_t rgb) const;

  bool operator==(const ColourTarget&) const = default;
};

}  // namespace tool_windows
