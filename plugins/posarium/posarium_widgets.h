#pragma once
// Posarium's dialog and message boxes as Qt Widgets, for the real program.
#include <QDialog>

#include "plugins/posarium/posarium.h"

class QLineEdit;

namespace posarium {

// "Bitmap Size:" [width] [height] "Pix" / "Offset:" [x] [y] "Pix", OK and Cancel. No owner
// window. Return is OK; Escape and the close box are Cancel.
class LayoutDialog : public QDialog {
 public:
  explicit LayoutDialog(const DialogFields& initial);
  DialogFields Fields() const;

 private:
  // Named "width", "height", "shiftX" and "shiftY".
  QLineEdit* m_width;
  QLineEdit* m_height;
  QLineEdit* m_shiftX;
  QLineEdit* m_shiftY;
};

class WidgetsUi : public Ui {
 public:
  std::optional<DialogFields> AskLayout(const DialogFields& initial) override;
  void ShowMessage(const std::string& text, bool problem) override;
};

}  // namespace posarium
