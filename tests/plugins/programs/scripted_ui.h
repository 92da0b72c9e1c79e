#pragma once
// The plug-ins' UIs answered from a script: the dialog's answer is given beforehand, and
// what was shown is recorded.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "plugins/axiswap/axiswap.h"
#include "plugins/posarium/posarium.h"

namespace posarium {
inline void PrintTo(const DialogFields& f, std::ostream* os) {
  *os << '{' << f.width << ", " << f.height << ", " << f.shiftX << ", " << f.shiftY << '}';
}
}  // namespace posarium

namespace plugin_programs {

struct Message {
  std::string text;
  bool problem = false;
  bool operator==(const Message&) const = default;
};
inline void PrintTo(const Message& m, std::ostream* os) {
  *os << (m.problem ? "(problem) " : "") << m.text;
}

struct PosariumScript : posarium::Ui {
  std::optional<posarium::DialogFields> answer;  // nothing: Cancel
  std::optional<posarium::DialogFields> shown;   // the dialog's initial contents
  std::vector<Message> messages;

  std::optional<posarium::DialogFields> AskLayout(const posarium::DialogFields& initial) override {
    shown = initial;
    return answer;
  }
  void ShowMessage(const std::string& text, bool problem) override { messages.push_back({text, problem}); }
};

struct AxiswapScript : axiswap::Ui {
  bool answer = true;  // OK
  std::vector<std::string> asked;
  std::vector<Message> messages;

  bool Confirm(const std::string& text) override {
    asked.push_back(text);
    return answer;
  }
  void ShowMessage(const std::string& text, bool problem) override { messages.push_back({text, problem}); }
};

}  // namespace plugin_programs
