#include "core/edit_scope.h"

#include "core/document.h"
#include "core/undo_ring.h"

namespace core {

EditScope::EditScope(Document& doc) : m_doc(doc) {
  m_doc.Undo().OpenScope();
}

EditScope::~EditScope() {
  m_doc.Undo().CloseScope();
}

}  // namespace core
