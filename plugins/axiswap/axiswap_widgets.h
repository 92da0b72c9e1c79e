#pragma once
// Axiswap's message boxes as Qt Widgets, for the real program.
#include "plugins/axiswap/axiswap.h"

namespace axiswap {

class WidgetsUi : public Ui {
 public:
  bool Confirm(const std::string& text) override;
  void ShowMessage(const std::string& text, bool problem) override;
};

}  // namespace axiswap
