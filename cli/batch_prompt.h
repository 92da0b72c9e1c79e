#pragma once
// The prompt of a batch run: messages go to the console, and a question is answered
// Cancel, since nobody is there to confirm it, unless the run was started with --yes.
// The operation that asked then refuses with its message; the run notes the refusal.
#include "cli/console.h"
#include "core/prompt.h"

namespace cli {

class BatchPrompt : public core::Prompt {
 public:
  BatchPrompt(Console& console, bool answerOk) : m_console(console), m_answerOk(answerOk) {}
  void Message(const QString& text) override;
  bool Question(const QString& text) override;
  // Whether a question was answered Cancel since the last call (and forgets it).
  bool TakeRefusal();

 private:
  Console& m_console;
  bool m_answerOk;
  bool m_refused = false;
};

}  // namespace cli
