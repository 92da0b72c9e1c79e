#include "render/effects/matrix3.h"

#include <cmath>

namespace render {

void Matrix3::PreMultiply(const Matrix3& t) {
  double r[9];
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      r[row * 3 + col] = t.m[row * 3 + 0] * m[0 * 3 + col] + t.m[row * 3 + 1] * m[1 * 3 + col] +
                         t.m[row * 3 + 2] * m[2 * 3 + col];
    }
  }
  for (int i = 0; i < 9; ++i) m[i] = r[i];
}

void Matrix3::Translate(double tx, double ty) {
  Matrix3 t;
  t.m[2] = tx;
  t.m[5] = ty;
  PreMultiply(t);
}

void Matrix3::Scale(double sx, double sy) {
  Matrix3 t;
  t.m[0] = sx;
  t.m[4] = sy;
  PreMultiply(t);
}

void Matrix3::Rotate(double a) {
  Matrix3 t;
  const double c = std::cos(a);
  const double s = std::sin(a);
  t.m[0] = c;
  t.m[1] = s;
  t.m[3] = -s;
  t.m[4] = c;
  PreMultiply(t);
}

// T = translate(cx, cy) * rotate(a) * translate(-cx, -cy) is formed first and then
// applied as one factor, so the rounding is that of the composed matrix.
void Matrix3::RotateAbout(double a, double cx, double cy) {
  Matrix3 t;
  t.Translate(-cx, -cy);
  t.Rotate(a);
  t.Translate(cx, cy);
  PreMultiply(t);
}

void Matrix3::ScaleAbout(double sx, double sy, double cx, double cy) {
  Matrix3 t;
  t.Translate(-cx, -cy);
  t.Scale(sx, sy);
  t.Translate(cx, cy);
  PreMultiply(t);
}

}  // namespace render
