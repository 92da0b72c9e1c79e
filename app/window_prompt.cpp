#include "app/window_prompt.h"

#include <QMessageBox>

namespace app {

void WindowPrompt::Message(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pivarel"), text, QMessageBox::Ok, m_parent);
  box.exec();
}

bool WindowPrompt::Question(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pivarel"), text, QMessageBox::Ok | QMessageBox::Cancel,
                  m_parent);
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

}  // namespace app
