#pragma once
// What the shape editor does to a path, as plain functions over the path model
// (shape_path.h), so the editor window only draws, snaps the pointer and forwards it.
#include <optional>

#include "render/primitives/shape_path.h"

namespace render {

enum class ShapePart { kAnchor, kIn, kOut };

struct ShapeHit {
  int node = -1;
  ShapePart part = ShapePart::kAnchor;
  bool operator==(const ShapeHit&) const = default;
};

// What lies within `radius` (editor units, city-block distance) of (x, y): first the
// Current node's two controls (they are drawn only for it), then the anchors, the last
// node first (later nodes are drawn on top). Nothing when nothing is that close.
std::optional<ShapeHit> HitTestShape(const ShapePath& path, float x, float y, float radius);

// Moves the anchor of `node` to (x, y); its controls move with it.
void MoveAnchor(ShapePath& path, int node, float x, float y);

// Removes the Current node. When it began a figure, the node after it begins the figure
// instead; Current becomes the node before (or the first, or -1 for an empty path).
// Returns whether a node was removed.
bool DeleteCurrentNode(ShapePath& path);

// The grid point nearest to v (ties away from zero) when snapping is on and the step is
// positive; v itself otherwise.
float SnapToGrid(float v, int gridSize, bool enabled);

}  // namespace render
