#include "core/curve_editor.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace core {

namespace {
bool Used(const AnimCurve& c, int k) {
  return k == 0 || k == 5 || c.T[k] >= 0;
}
}  // namespace

int PressCurvePoint(AnimCurve& c, const CurveGraph& g, int x, int y) {
  for (int k = 0; k < 6; ++k) {
    if (!Used(c, k)) continue;
    if (std::abs(x - g.X(c.T[k])) + std::abs(y - g.Y(c.L[k])) < 4) return k;
  }
  int prev = 0;
  for (int k = 1; k < 6; ++k) {
    if (!Used(c, k)) continue;
    const int x0 = g.X(c.T[prev]), y0 = g.Y(c.L[prev]);
    const int x1 = g.X(c.T[k]), y1 = g.Y(c.L[k]);
    if (x >= x0 && x < x1) {
      const int lineY = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
      if (std::abs(y - lineY) <= 4) {
        for (int slot = 1; slot <= 4; ++slot) {
          if (c.T[slot] >= 0) continue;
          c.T[slot] = std::clamp(g.T(x), 0, 100);
          c.L[slot] = std::clamp(g.L(y), 0, 100);
          return OrderCurvePoints(c, slot);
        }
        return -1;
      }
    }
    prev = k;
  }
  return -1;
}

int DragCurvePoint(AnimCurve& c, const CurveGraph& g, int picked, int x, int y) {
  if (picked < 0 || picked > 5) return picked;
  const int t = g.T(x);
  const int l = g.L(y);
  if (picked == 0 || picked == 5) {
    c.L[picked] = std::clamp(l, 0, 100);
    return picked;
  }
  if (t >= -5 && t <= 105 && l >= -5 && l <= 105) {
    c.T[picked] = std::clamp(t, 0, 100);
    c.L[picked] = std::clamp(l, 0, 100);
  } else {
    c.T[picked] = -1;
    c.L[picked] = -1;
  }
  return OrderCurvePoints(c, picked);
}

int OrderCurvePoints(AnimCurve& c, int picked) {
  auto key = [&](int k) { return c.T[k] < 0 ? 10000 : c.T[k]; };
  auto compareSwap = [&](int k) {
    if (key(k) <= key(k + 1)) return false;
    std::swap(c.T[k], c.T[k + 1]);
    std::swap(c.L[k], c.L[k + 1]);
    if (picked == k)
      picked = k + 1;
    else if (picked == k + 1)
      picked = k;
    return true;
  };
  for (int first = 1; first <= 3; ++first)
    for (int k = first; k <= 3; ++k) compareSwap(k);
  // The three passes sort any move to the right, but a point moved left past two or
  // more neighbours in one step can stay out of order; finish the sort, since the curve
  // function relies on ascending times.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int k = 1; k <= 3; ++k) swapped = compareSwap(k) || swapped;
  }
  return picked;
}

std::vector<int> CurveGridLevels(int stepReso) {
  std::vector<int> levels;
  if (stepReso <= 2) return levels;
  const int step = 100 / (stepReso - 1);
  if (step <= 0) return levels;
  for (int l = step; l < 100; l += step) levels.push_back(l);
  return levels;
}

}  // namespace core
