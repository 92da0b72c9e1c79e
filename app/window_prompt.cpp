#include "app/window_prompt.h"

#include <QMessageBox>
#include <QPushButton>

namespace app {

void WindowPrompt::Message(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pivarel"), text, QMessageBox::Ok, m_parent);
  box.exec();
}

namespace {

bool Ask(QWidget* parent, const QString& text, QMessageBox::StandardButton defaultButton) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pivarel"), text, QMessageBox::Ok | QMessageBox::Cancel,
                  parent);
  box.setDefaultButton(defaultButton);
  return box.exec() == QMessageBox::Ok;
}

}  // namespace

bool WindowPrompt::Question(const QString& text) {
  return Ask(m_parent, text, QMessageBox::Ok);
}

bool WindowPrompt::QuestionDefaultCancel(const QString& text) {
  return Ask(m_parent, text, QMessageBox::Cancel);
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
  box.exec();
  const int chosen = buttons.indexOf(box.clickedButton());
  return chosen >= 0 ? chosen : escape;
}

}  // namespace app
