#include "render/primitives/image_primitive.h"

namespace render {

void DrawImagePrimitive(PrimCanvas&, const core::Layer&, int, int) {}

}  // namespace render
