#include "plugins/axiswap/axiswap_widgets.h"

#include <QMessageBox>

namespace axiswap {

bool WidgetsUi::Confirm(const std::string& text) {
  // Plain text: the line breaks and leading blanks stay as written. OK is the default,
  // Escape and the close box are Cancel.
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kCaption), QString::fromStdString(text),
                  QMessageBox::Ok | QMessageBox::Cancel);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

void WidgetsUi::ShowMessage(const std::string& text, bool problem) {
  QMessageBox box(problem ? QMessageBox::Warning : QMessageBox::NoIcon, QString::fromLatin1(kCaption),
                  QString::fromStdString(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace axiswap
