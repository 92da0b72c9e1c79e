#include "plugins/posarium/posarium_widgets.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace posarium {

namespace {

QLineEdit* Edit(const std::string& text, const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(QString::fromStdString(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
  return edit;
}

}  // namespace

LayoutDialog::LayoutDialog(const DialogFields& initial) {
  setWindowTitle(QString::fromLatin1(kCaption));
  m_width = Edit(initial.width, "width", this);
  m_height = Edit(initial.height, "height", this);
  m_shiftX = Edit(initial.shiftX, "shiftX", this);
  m_shiftY = Edit(initial.shiftY, "shiftY", this);
  const QString sides = QStringLiteral("%1 to %2 pixels").arg(kMinSide).arg(kMaxSide);
  m_width->setToolTip(sides);
  m_height->setToolTip(sides);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Bitmap Size:"), this), 0, 0);
  grid->addWidget(m_width, 0, 1);
  grid->addWidget(m_height, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Pix"), this), 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Offset:"), this), 1, 0);
  grid->addWidget(m_shiftX, 1, 1);
  grid->addWidget(m_shiftY, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Pix"), this), 1, 3);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  m_width->setFocus();
}

DialogFields LayoutDialog::Fields() const {
  return {m_width->text().toStdString(), m_height->text().toStdString(), m_shiftX->text().toStdString(),
          m_shiftY->text().toStdString()};
}

std::optional<DialogFields> WidgetsUi::AskLayout(const DialogFields& initial) {
  LayoutDialog dialog(initial);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Fields();
}

void WidgetsUi::ShowMessage(const std::string& text, bool problem) {
  QMessageBox box(problem ? QMessageBox::Warning : QMessageBox::NoIcon, QString::fromLatin1(kCaption),
                  QString::fromStdString(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace posarium
