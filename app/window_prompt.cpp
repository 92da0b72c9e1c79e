#include "app/window_prompt.h"

#include <QMessageBox>
#include <QPushButton>

namespace app {

int WindowPrompt::Show(QMessageBox& box) {
  ++m_open;
  const int result = box.exec();
  if (--m_open == 0) {
    std::vector<std::function<void()>> calls;
    calls.swap(m_afterClose);
    for (const auto& call : calls) call();
  }
  return result;
}

void WindowPrompt::WhenClosed(std::function<void()> call) {
  if (m_open == 0) {
    call();
    return;
  }
  m_afterClose.push_back(std::move(call));
}

void WindowPrompt::Message(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pivarel"), text, QMessageBox::Ok, m_parent);
  Show(box);
}

bool WindowPrompt::Ask(const QString& text, int defaultButton) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pivarel"), text, QMessageBox::Ok | QMessageBox::Cancel,
                  m_parent);
  box.setDefaultButton(static_cast<QMessageBox::StandardButton>(defaultButton));
  return Show(box) == QMessageBox::Ok;
}

bool WindowPrompt::Question(const QString& text) {
  return Ask(text, QMessageBox::Ok);
}

bool WindowPrompt::QuestionDefaultCancel(const QString& text) {
  return Ask(text, QMessageBox::Cancel);
}

core::SaveAnswer WindowPrompt::SaveQuestion(const QString& text) {
  // Keys for the keyboard: Return or Alt+S saves, Alt+D discards, Esc cancels.
  switch (Choose(text, {QStringLiteral("&Save"), QStringLiteral("&Discard"), QStringLiteral("Cancel")}, 2)) {
    case 0:
      return core::SaveAnswer::kSave;
    case 1:
      return core::SaveAnswer::kDiscard;
    default:
      return core::SaveAnswer::kCancel;
  }
}

int WindowPrompt::Choose(const QString& text, const QStringList& answers, int escape) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pivarel"), text, QMessageBox::NoButton, m_parent);
  QList<QAbstractButton*> buttons;
  for (const QString& answer : answers) buttons.append(box.addButton(answer, QMessageBox::ActionRole));
  if (buttons.isEmpty()) return escape;
  box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
  if (escape >= 0 && escape < buttons.size()) box.setEscapeButton(buttons[escape]);
  Show(box);
  const int chosen = buttons.indexOf(box.clickedButton());
  return chosen >= 0 ? chosen : escape;
}

}  // namespace app
