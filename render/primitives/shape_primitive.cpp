#include "render/primitives/shape_primitive.h"

namespace render {

void DrawShape(PrimCanvas&, const core::Layer&) {}

}  // namespace render
