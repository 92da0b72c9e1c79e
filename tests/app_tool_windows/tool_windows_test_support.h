#pragma once
// What the tool windows' tests share: scripted file dialogs, counted undo steps and a
// document whose notifications are recorded.
#include <QString>
#include <QStringList>
#include <deque>

#include "app/tool_windows/file_chooser.h"
#include "core/document.h"
#include "core/notifier.h"
#include "core/prompt.h"
#include "core/undo_ring.h"
#include "support/undo_steps.h"

namespace tooltest {

// Answers the dialogs from a list of paths (empty: cancelled) and records their specs.
class ScriptedChooser : public tool_windows::FileChooser {
 public:
  QString OpenPath(QWidget*, const tool_windows::FileDialogSpec& spec) override { return Next(spec); }
  QString SavePath(QWidget*, const tool_windows::FileDialogSpec& spec) override { return Next(spec); }
  std::deque<QString> answers;
  std::vector<tool_windows::FileDialogSpec> asked;

 private:
  QString Next(const tool_windows::FileDialogSpec& spec) {
    asked.push_back(spec);
    if (answers.empty()) return {};
    QString a = answers.front();
    answers.pop_front();
    return a;
  }
};

struct CountingNotifier : core::Notifier {
  void RequestRender() override { ++renders; }
  int renders = 0;
};

// A new design of three layers whose messages are recorded.
struct TestDocument {
  TestDocument() {
    doc.NewDesign();
    doc.prompt = &prompt;
    doc.notifier = &notifier;
  }
  // Undo steps taken since the ring was last emptied.
  int UndoSteps() {
    const core::UndoRing& ring = doc.Undo();
    return test_support::UndoStepsSince(ring, ring.oldest());
  }
  core::Document doc;
  core::RecordingPrompt prompt;
  CountingNotifier notifier;
};

}  // namespace tooltest
