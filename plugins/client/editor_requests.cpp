#include "plugins/client/editor_requests.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "core/trunc_to_int.h"
#include "plugins/client/control_client.h"
#include "protocol/control_wire.h"

namespace client {

namespace {

constexpr std::string_view kPrefix = "PivarelCtl:";

bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::string ValueKey(int entry, std::string_view key) {
  std::string text = entry == 0 ? std::string("Prefs.") : "Layer" + std::to_string(entry) + ".";
  text += key;
  return text;
}

std::string FormatValue(float value) {
  // Wide enough for any float printed in fixed notation with six decimals.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value), std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

float ReadReplyNumber(std::string_view reply) {
  size_t i = 0;
  while (i < reply.size() && IsCSpace(reply[i])) ++i;
  bool negative = false;
  if (i < reply.size() && (reply[i] == '+' || reply[i] == '-')) negative = reply[i++] == '-';
  // Only a digit or a point may follow: from_chars alone would also take "inf" and "nan".
  if (i >= reply.size() || !(reply[i] == '.' || (reply[i] >= '0' && reply[i] <= '9'))) return 0.0f;
  double value = 0.0;
  const auto result = std::from_chars(reply.data() + i, reply.data() + reply.size(), value);
  if (result.ec != std::errc() || !(std::fabs(value) <= std::numeric_limits<float>::max())) return 0.0f;
  return static_cast<float>(negative ? -value : value);
}

int TruncateToInt(float value) {
  return core::TruncToInt(value);
}

void ConnectToEditor(std::string_view handleArgument, ControlClient& client) {
  const std::optional<long long> handle = protocol::ParseHandle(handleArgument);
  if (!handle) {
    throw EditorLost(handleArgument.empty()
                         ? "the command line names no editor (its handle is the last argument)"
                         : "\"" + std::string(handleArgument) + "\" is not the handle of an editor");
  }
  if (!client.Connect(*handle)) throw EditorLost(client.LastError());
}

std::string UnreachableMessage(std::string_view reason) {
  return "Pivarel could not be reached.\n\n" + std::string(reason);
}

void EditorRequests::Send(const std::string& text) {
  if (!m_client.Send(text)) throw EditorLost(m_client.LastError());
}

std::string EditorRequests::Get(int entry, std::string_view key) {
  Send(std::string(kPrefix) + "GetValue " + ValueKey(entry, key));
  std::optional<std::string> caption = m_client.Caption(kReplyCapacity);
  if (!caption) throw EditorLost(m_client.LastError());
  return std::move(*caption);
}

float EditorRequests::GetNumber(int entry, std::string_view key) {
  return ReadReplyNumber(Get(entry, key));
}

std::string EditorRequests::GetName(int entry, std::string_view key) {
  return Get(entry, key);
}

void EditorRequests::SetNumber(int entry, std::string_view key, float value) {
  Send(std::string(kPrefix) + "SetValue " + ValueKey(entry, key) + "=" + FormatValue(value));
}

void EditorRequests::SetName(int entry, std::string_view key, std::string_view name) {
  Send(std::string(kPrefix) + "SetValue " + ValueKey(entry, key) + "=" + std::string(name));
}

void EditorRequests::Exit() {
  Send(std::string(kPrefix) + "Exit");
}

}  // namespace client
