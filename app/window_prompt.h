#pragma once
// Message boxes, OK/Cancel questions and questions with answers of their own, captioned
// "Pivarel", on the user-interface thread (other threads reach it through QueuedPrompt).
#include "core/prompt.h"

class QWidget;

namespace app {

class WindowPrompt : public core::Prompt {
 public:
  explicit WindowPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
  void SetParent(QWidget* parent) { m_parent = parent; }
  void Message(const QString& text) override;
  bool Question(const QString& text) override;
  bool QuestionDefaultCancel(const QString& text) override;
  core::SaveAnswer SaveQuestion(const QString& text) override;
  // A button per answer, the first the default; Escape or the close button give `escape`.
  int Choose(const QString& text, const QStringList& answers, int escape) override;

 private:
  QWidget* m_parent;
};

}  // namespace app
