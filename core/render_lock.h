#pragma once
// The document lock: one re-entrant lock per document that guards every change of its
// layer array, frame geometry and render buffers, and every render pass over it. A copy
// of a document made for export has a lock of its own, so rendering the copy never
// blocks edits of the original.
#include <mutex>

namespace core {

class Document;

std::recursive_mutex& RenderLock(const Document& doc);

}  // namespace core
