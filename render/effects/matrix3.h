#pragma once
// A 3 x 3 affine matrix of doubles (row-major m[0..8]) that maps destination positions
// to source positions in the layout transform. Every operation replaces M by T * M, so
// the newest operation is applied after everything already in the matrix.

namespace render {

struct Matrix3 {
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  void Translate(double tx, double ty);
  void Scale(double sx, double sy);
  // Rotation by a radians with m0 = cos a, m1 = sin a, m3 = -sin a, m4 = cos a.
  void Rotate(double a);
  void RotateAbout(double a, double cx, double cy);
  void ScaleAbout(double sx, double sy, double cx, double cy);
  // Multiplies M by T from the left: M = T * M.
  void PreMultiply(const Matrix3& t);

  void Apply(double x, double y, double& ox, double& oy) const {
    ox = m[0] * x + m[1] * y + m[2];
    oy = m[3] * x + m[4] * y + m[5];
  }
};

}  // namespace render
