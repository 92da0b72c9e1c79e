#include "render/primitives/text_primitive.h"

namespace render {

void DrawTextPrimitive(PrimCanvas&, const core::Layer&, int, int, bool) {}

}  // namespace render
