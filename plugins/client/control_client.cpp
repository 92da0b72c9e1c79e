#include "plugins/client/control_client.h"

#include <utility>

#include "platform/error_text.h"
#include "platform/local_socket.h"
#include "protocol/control_wire.h"

namespace client {

ControlClient::~ControlClient() {
  Close();
}

ControlClient::ControlClient(ControlClient&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_error(std::move(other.m_error)),
      m_received(std::move(other.m_received)) {}

ControlClient& ControlClient::operator=(ControlClient&& other) noexcept {
  if (this != &other) {
    Close();
    m_fd = std::exchange(other.m_fd, -1);
    m_error = std::move(other.m_error);
    m_received = std::move(other.m_received);
  }
  return *this;
}

void ControlClient::Close() {
  platform::CloseSocket(m_fd);
  m_fd = -1;
  m_received.clear();
}

bool ControlClient::Fail(const std::string& what, int error) {
  m_error = error != 0 ? what + ": " + platform::ErrorText(error) : what;
  Close();
  return false;
}

bool ControlClient::Connect(long long handle) {
  if (handle <= 0) {
    Close();
    m_error = "no editor has the handle " + std::to_string(handle);
    return false;
  }
  return ConnectTo(protocol::ControlSocketPath(handle));
}

bool ControlClient::ConnectTo(const std::string& socketPath) {
  Close();
  m_error.clear();
  const platform::Connected c = platform::ConnectTo(socketPath);
  using F = platform::Connected::Failure;
  switch (c.failure) {
    case F::kNone:
      break;
    case F::kTooLong:
      return Fail("the control socket path is too long: " + socketPath, 0);
    case F::kNoSocket:
      return Fail("cannot create a socket", c.errorNumber);
    case F::kCannotReach:
      return Fail("cannot reach the editor at " + socketPath, c.errorNumber);
    case F::kCannotIdentify:
      return Fail("cannot identify the editor", c.errorNumber);
    case F::kAnotherUser:
      return Fail("the control socket belongs to another user", 0);
  }
  m_fd = c.socket;
  return true;
}

bool ControlClient::WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    int error = 0;
    const long long n =
        platform::SendSome(m_fd, bytes.data() + done, bytes.size() - done, false, &error, nullptr);
    if (n <= 0) return Fail("the connection to the editor was lost", n < 0 ? error : 0);
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ControlClient::ReadFrame(char expectedKind, std::string& payload) {
  protocol::FrameReader reader(std::string_view("AT", 2));
  reader.Append(m_received.data(), m_received.size());
  m_received.clear();
  char chunk[4096];
  for (;;) {
    switch (reader.Check()) {
      case protocol::FrameReader::Status::kComplete: {
        protocol::Frame frame = reader.Take();
        if (frame.kind != expectedKind) return Fail("the editor sent an unexpected answer", 0);
        m_received = reader.Rest();
        payload = std::move(frame.payload);
        return true;
      }
      case protocol::FrameReader::Status::kBad:
        return Fail("the editor sent an unexpected answer", 0);
      case protocol::FrameReader::Status::kIncomplete:
        break;
    }
    int error = 0;
    const long long n = platform::ReceiveSome(m_fd, chunk, sizeof(chunk), false, &error, nullptr);
    if (n < 0) return Fail("the connection to the editor was lost", error);
    if (n == 0) return Fail("the editor closed the connection", 0);
    reader.Append(chunk, static_cast<size_t>(n));
  }
}

bool ControlClient::Send(std::string_view text) {
  if (m_fd < 0) {
    if (m_error.empty()) m_error = "not connected to the editor";
    return false;
  }
  if (text.size() > protocol::kMaxPayloadBytes) {
    m_error = "the text is longer than a message may be";
    return false;
  }
  std::string answer;
  return WriteAll(protocol::EncodeFrame(protocol::kSetText, text)) && ReadFrame(protocol::kAnswer, answer);
}

std::optional<std::string> ControlClient::Caption(uint32_t capacity) {
  if (m_fd < 0) {
    if (m_error.empty()) m_error = "not connected to the editor";
    return std::nullopt;
  }
  std::string text;
  if (!WriteAll(protocol::EncodeGetText(capacity)) || !ReadFrame(protocol::kText, text)) return std::nullopt;
  return text;
}

}  // namespace client
