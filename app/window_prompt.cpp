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
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pivarel"), text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_parent);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  // Keys for the keyboard: Alt+S saves, Alt+D discards, Esc cancels.
  box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
  switch (box.exec()) {
    case QMessageBox::Save:
      return core::SaveAnswer::kSave;
    case QMessageBox::Discard:
      return core::SaveAnswer::kDiscard;
    default:
      return core::SaveAnswer::kCancel;
  }
}

}  // namespace app
