#include "render/primitives/shape_edit.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

bool Near(float ax, float ay, float x, float y, float radius) {
  return std::fabs(ax - x) + std::fabs(ay - y) < radius;
}

}  // namespace

std::optional<ShapeHit> HitTestShape(const ShapePath& path, float x, float y, float radius) {
  const int n = std::clamp(path.NodeCount, 0, kShapeNodeSlots);
  if (path.Current >= 0 && path.Current < n) {
    const ShapeNode& c = path.Nodes[static_cast<size_t>(path.Current)];
    if (Near(c.InX, c.InY, x, y, radius) && !Near(c.InX, c.InY, c.X, c.Y, 1e-3f))
      return ShapeHit{path.Current, ShapePart::kIn};
    if (Near(c.OutX, c.OutY, x, y, radius) && !Near(c.OutX, c.OutY, c.X, c.Y, 1e-3f))
      return ShapeHit{path.Current, ShapePart::kOut};
  }
  for (int i = n - 1; i >= 0; --i) {
    const ShapeNode& node = path.Nodes[static_cast<size_t>(i)];
    if (Near(node.X, node.Y, x, y, radius)) return ShapeHit{i, ShapePart::kAnchor};
  }
  return std::nullopt;
}

void MoveAnchor(ShapePath& path, int node, float x, float y) {
  if (node < 0 || node >= std::min(path.NodeCount, kShapeNodeSlots)) return;
  ShapeNode& n = path.Nodes[static_cast<size_t>(node)];
  const float dx = x - n.X, dy = y - n.Y;
  n.X = x, n.Y = y;
  n.InX += dx, n.InY += dy;
  n.OutX += dx, n.OutY += dy;
}

bool DeleteCurrentNode(ShapePath& path) {
  const int n = std::min(path.NodeCount, kShapeNodeSlots);
  const int at = path.Current;
  if (at < 0 || at >= n) return false;
  const bool started = path.Nodes[static_cast<size_t>(at)].StartsFigure != 0 || at == 0;
  std::copy(path.Nodes.begin() + at + 1, path.Nodes.begin() + n, path.Nodes.begin() + at);
  path.NodeCount = n - 1;
  if (started && at < path.NodeCount) path.Nodes[static_cast<size_t>(at)].StartsFigure = 1;
  path.Current = path.NodeCount == 0 ? -1 : std::max(at - 1, 0);
  return true;
}

float SnapToGrid(float v, int gridSize, bool enabled) {
  if (!enabled || gridSize <= 0) return v;
  return std::round(v / static_cast<float>(gridSize)) * static_cast<float>(gridSize);
}

}  // namespace render
