#include "protocol/control_wire.h"

#include <cstdlib>
#include <limits>

#include "platform/process.h"

namespace protocol {

std::string EncodeFrame(char kind, std::string_view payload) {
  std::string out;
  out.reserve(kHeaderBytes + payload.size());
  out.push_back(kind);
  const auto n = static_cast<uint32_t>(payload.size());
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((n >> shift) & 0xFFu));
  out.append(payload);
  return out;
}

std::string EncodeGetText(uint32_t capacity) {
  char bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((capacity >> (8 * i)) & 0xFFu);
  return EncodeFrame(kGetText, std::string_view(bytes, 4));
}

uint32_t ReadLe32(const char* bytes) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[i]);
  return v;
}

FrameReader::Status FrameReader::Check() const {
  if (m_buffer.empty()) return Status::kIncomplete;
  if (m_accepted.find(m_buffer[0]) == std::string::npos) return Status::kBad;
  if (m_buffer.size() < kHeaderBytes) return Status::kIncomplete;
  const uint32_t length = ReadLe32(m_buffer.data() + 1);
  if (length > kMaxPayloadBytes) return Status::kBad;
  return m_buffer.size() >= kHeaderBytes + length ? Status::kComplete : Status::kIncomplete;
}

Frame FrameReader::Take() {
  Frame f;
  f.kind = m_buffer[0];
  const uint32_t length = ReadLe32(m_buffer.data() + 1);
  f.payload = m_buffer.substr(kHeaderBytes, length);
  m_buffer.erase(0, kHeaderBytes + length);
  return f;
}

std::string ControlFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/pivarel";
  return "/tmp/pivarel-" + std::to_string(platform::EffectiveUser());
}

std::string ControlSocketName(long long pid) {
  return "ctl-" + std::to_string(pid);
}

std::string ControlSocketPath(long long pid) {
  return ControlFolder() + "/" + ControlSocketName(pid);
}

std::optional<long long> ParseHandle(std::string_view text) {
  auto blank = [](char c) {
    return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32;
  };
  size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const size_t digits = i;
  long long value = 0;
  constexpr long long kMax = std::numeric_limits<int32_t>::max();
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    if (value > kMax + 1) return std::nullopt;
    ++i;
  }
  if (i == digits) return std::nullopt;
  while (i < text.size() && blank(text[i])) ++i;
  if (i != text.size()) return std::nullopt;
  value = negative ? -value : value;
  if (value > kMax || value < -kMax - 1) return std::nullopt;
  return value;
}

}  // namespace protocol
