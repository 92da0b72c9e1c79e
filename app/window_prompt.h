#pragma once
// Message boxes, OK/Cancel questions and questions with answers of their own, captioned
// "Pivarel", on the user-interface thread (other threads reach it through QueuedPrompt).
#include <functional>
#include <vector>

#include "core/prompt.h"

class QMessageBox;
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

  // Runs `call` once no box of this prompt is open any more (at once when none is): a
  // request answered then is answered after the boxes its work showed.
  void WhenClosed(std::function<void()> call);

 private:
  int Show(QMessageBox& box);
  bool Ask(const QString& text, int defaultButton);

  QWidget* m_parent;
  int m_open = 0;
  std::vector<std::function<void()>> m_afterClose;
};

}  // namespace app
