#pragma once
// The request forms the plug-in programs speak over a ControlClient, as 8-bit (UTF-8)
// text:
//
//   read a value  "PivarelCtl:GetValue Prefs.<key>" or "PivarelCtl:GetValue Layer<n>.<key>",
//                 then the caption read with a capacity of 100; a number is read in the
//                 C locale (text that is not a number reads as 0), a name is kept as text
//   write         "PivarelCtl:SetValue Prefs.<key>=<value>" (or Layer<n>.) with the value
//                 printed with six decimals in the C locale, or "=<name>"
//   end           "PivarelCtl:Exit"
//
// Entry 0 names the Prefs keys, n > 0 layer n. Numbers are 32-bit floats: a reply is
// read as a double and narrowed, a written value widened only for printing.
//
// Replies are not checked: an unknown key leaves the previous caption in place, which is
// then read as the value. A connection that cannot be made or breaks is another matter:
// the first failure throws EditorLost, so that nothing more is sent.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace client {

class ControlClient;

// The editor could not be reached, or the connection to it broke. what() says why.
class EditorLost : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr uint32_t kReplyCapacity = 100;

// "Prefs.<key>" for entry 0, "Layer<n>.<key>" otherwise.
std::string ValueKey(int entry, std::string_view key);
// The value with six decimals, whatever the process locale is ("%f" of the C locale).
std::string FormatValue(float value);
// A reply read as a decimal number in the C locale (blanks, a sign, digits, a fraction,
// an exponent), narrowed to float. Text that is not a finite number reads as 0.
float ReadReplyNumber(std::string_view reply);
// Float to int, truncated toward zero and saturated at the int range (NaN gives 0).
int TruncateToInt(float value);

// Connects client to the editor named by the command line's handle argument (signed
// decimal, blanks around it allowed). Throws EditorLost when it names no reachable editor.
void ConnectToEditor(std::string_view handleArgument, ControlClient& client);

// The text of the message box a plug-in shows when the editor cannot be reached.
std::string UnreachableMessage(std::string_view reason);

class EditorRequests {
 public:
  // client must be connected (ConnectToEditor).
  explicit EditorRequests(ControlClient& client) : m_client(client) {}

  float GetNumber(int entry, std::string_view key);
  std::string GetName(int entry, std::string_view key);
  void SetNumber(int entry, std::string_view key, float value);
  void SetName(int entry, std::string_view key, std::string_view name);
  void Exit();

 private:
  void Send(const std::string& text);
  std::string Get(int entry, std::string_view key);

  ControlClient& m_client;
};

}  // namespace client
