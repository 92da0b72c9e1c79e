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
