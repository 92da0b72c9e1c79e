#pragma once
// An edit scope makes a run of edits one undo step: a slider drag, a shape drag, a
// dialog that writes as the user types, a whole plug-in run. While a scope is open the
// undo ring keeps only the first snapshot an edit takes in it (the state before the
// run's first change); scopes opened inside it join it. A scope in which nothing
// changes leaves no undo step.
//
// Open and close scopes on the thread that edits the document.

namespace core {

class Document;

class EditScope {
 public:
  explicit EditScope(Document& doc);
  ~EditScope();
  EditScope(const EditScope&) = delete;
  EditScope& operator=(const EditScope&) = delete;

 private:
  Document& m_doc;
};

}  // namespace core
