#include "cli/batch_prompt.h"

namespace cli {

void BatchPrompt::Message(const QString& text) {
  m_console.Message(text);
}

bool BatchPrompt::Question(const QString& text) {
  if (m_answerOk) {
    m_console.Message(text + QStringLiteral(" OK (--yes)"));
    return true;
  }
  m_console.Message(text + QStringLiteral(" Cancel (run with --yes to answer OK)"));
  m_refused = true;
  return false;
}

bool BatchPrompt::TakeRefusal() {
  const bool refused = m_refused;
  m_refused = false;
  return refused;
}

}  // namespace cli
