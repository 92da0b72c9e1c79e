#pragma once
// Messages and OK/Cancel questions for the user, captioned "Pivarel".
// The editor shows message boxes; the command-line renderer prints "Pivarel: <text>"
// to standard error and answers OK; tests script the answers and record the texts.
#include <QString>
#include <QStringList>
#include <deque>

namespace core {

// The answers to the question about unsaved changes.
enum class SaveAnswer { kSave, kDiscard, kCancel };

class Prompt {
 public:
  virtual ~Prompt() = default;
  virtual void Message(const QString& text) = 0;
  // Returns true for OK, false for Cancel.
  virtual bool Question(const QString& text) = 0;
  // A question where OK risks something (Cancel keeps things as they are): where the user
  // answers by a key, Cancel is the default answer.
  virtual bool QuestionDefaultCancel(const QString& text) { return Question(text); }
  // The question about unsaved changes with Save, Discard and Cancel. A prompt that can
  // only ask OK/Cancel asks that: OK discards, Cancel cancels.
  virtual SaveAnswer SaveQuestion(const QString& text) {
    return Question(text) ? SaveAnswer::kDiscard : SaveAnswer::kCancel;
  }
  // A question with answers of its own (the texts of its buttons, the first one the
  // default): the index of the answer chosen. `escape` is the answer of a question closed
  // without choosing. By default asked as Question: OK is the first answer, Cancel `escape`.
  virtual int Choose(const QString& text, const QStringList& /*answers*/, int escape) {
    return Question(text) ? 0 : escape;
  }
};

// Prints to standard error and answers every question with OK.
class StderrPrompt : public Prompt {
 public:
  void Message(const QString& text) override;
  bool Question(const QString& text) override;
};

// Records every text; answers questions from a script (OK, or a choice's first answer,
// once the script is used up). The unsaved-changes question takes its answer from
// saveAnswers while that holds one, else from answers as OK/Cancel does.
// The prompt of the editor without a window (plugin_host::HeadlessHost, which the headless
// host program runs); the tests of every library use it as their scripted prompt.
class RecordingPrompt : public Prompt {
 public:
  void Message(const QString& text) override { messages.append(text); }
  bool Question(const QString& text) override {
    questions.append(text);
    if (answers.empty()) return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  SaveAnswer SaveQuestion(const QString& text) override {
    if (saveAnswers.empty()) return Prompt::SaveQuestion(text);
    questions.append(text);
    const SaveAnswer a = saveAnswers.front();
    saveAnswers.pop_front();
    return a;
  }
  int Choose(const QString& text, const QStringList&, int) override {
    questions.append(text);
    if (choices.empty()) return 0;
    const int c = choices.front();
    choices.pop_front();
    return c;
  }
  QStringList messages;
  QStringList questions;
  std::deque<bool> answers;
  std::deque<SaveAnswer> saveAnswers;
  std::deque<int> choices;  // the answers of Choose, by index
};

}  // namespace core
