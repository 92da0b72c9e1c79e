#pragma once
// The rules of the curve editor as plain functions over a curve's points and the graph
// rectangle, so the editor window only draws and forwards mouse positions.
//
// The graph maps time T 0..100 to left..right and level L 0..100 to bottom..top (level
// 0 at the bottom), with integer arithmetic and truncating division.
#include <vector>

#include "core/anim.h"

namespace core {

struct CurveGraph {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  // The graph area of a client area of w x h pixels: inset by 4 on every side.
  static CurveGraph FromClient(int w, int h) { return {4, 4, w - 4, h - 4}; }

  int X(int T) const { return left + (right - left) * T / 100; }
  int Y(int L) const { return bottom + (top - bottom) * L / 100; }
  // Inverse mapping of a pointer position; 0 for a degenerate graph.
  int T(int x) const { return right != left ? (x - left) * 100 / (right - left) : 0; }
  int L(int y) const { return top != bottom ? (y - bottom) * 100 / (top - bottom) : 0; }
};

// Left-button press at (x, y). Picks the first used point (0..5) whose handle lies at a
// city-block distance below 4 pixels; otherwise, when the pointer lies within 4 pixels
// vertically of the segment between two consecutive used points (from the left point
// inclusive to the right point exclusive), creates a point there in the first inactive
// slot 1..4 and picks it. Returns the picked slot, or -1 when nothing was picked
// (including when all four middle slots are in use).
int PressCurvePoint(AnimCurve& curve, const CurveGraph& g, int x, int y);

// Dragging the picked slot to (x, y). Points 0 and 5 change only their level (0..100).
// A middle point inside -5..105 on both axes takes the position clamped to 0..100;
// beyond that it is removed (T = L = -1). Then the middle slots are put in order and
// the returned value is the slot the picked point now occupies.
int DragCurvePoint(AnimCurve& curve, const CurveGraph& g, int picked, int x, int y);

// Orders slots 1..4 by three passes of adjacent compare-and-swap, (1,2) (2,3) (3,4),
// then (2,3) (3,4), then (3,4), and further full passes only when those left the slots
// out of order; an inactive slot counts as T = 10000. Returns where the
// point at slot picked ended up (picked itself when it is not a middle slot).
int OrderCurvePoints(AnimCurve& curve, int picked);

// Levels in percent (bottom = 0) at which the graph draws horizontal grid lines: when
// StepReso > 2, every 100 / (StepReso - 1) percent (integer division) above 0 and below
// 100; none when that step is 0 (StepReso > 101), which would otherwise never end.
std::vector<int> CurveGridLevels(int stepReso);

}  // namespace core
