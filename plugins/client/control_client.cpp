#include "plugins/client/control_client.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "plugins/client/control_wire.h"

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
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_received.clear();
}

bool ControlClient::Fail(const std::string& what, int error) {
  m_error = error != 0 ? what + ": " + std::strerror(error) : what;
  Close();
  return false;
}

bool ControlClient::Connect(long long handle) {
  if (handle <= 0) {
    Close();
    m_error = "no editor has the handle " + std::to_string(handle);
    return false;
  }
  return ConnectTo(ControlSocketPath(handle));
}

bool ControlClient::ConnectTo(const std::string& socketPath) {
  Close();
  m_error.clear();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath.size() >= sizeof(address.sun_path))
    return Fail("the control socket path is too long: " + socketPath, 0);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) return Fail("cannot create a socket", errno);
  int rc;
  do {
    rc = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return Fail("cannot reach the editor at " + socketPath, errno);
  ucred peer{};
  socklen_t length = sizeof(peer);
  if (::getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
    return Fail("cannot identify the editor", errno);
  if (peer.uid != ::geteuid()) return Fail("the control socket belongs to another user", 0);
  return true;
}

bool ControlClient::WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail("the connection to the editor was lost", n < 0 ? errno : 0);
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ControlClient::ReadFrame(char expectedKind, std::string& payload) {
  FrameReader reader(std::string_view("AT", 2));
  reader.Append(m_received.data(), m_received.size());
  m_received.clear();
  char chunk[4096];
  for (;;) {
    switch (reader.Check()) {
      case FrameReader::Status::kComplete: {
        Frame frame = reader.Take();
        if (frame.kind != expectedKind) return Fail("the editor sent an unexpected answer", 0);
        m_received = reader.Rest();
        payload = std::move(frame.payload);
        return true;
      }
      case FrameReader::Status::kBad:
        return Fail("the editor sent an unexpected answer", 0);
      case FrameReader::Status::kIncomplete:
        break;
    }
    const ssize_t n = ::recv(m_fd, chunk, sizeof(chunk), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail("the connection to the editor was lost", errno);
    if (n == 0) return Fail("the editor closed the connection", 0);
    reader.Append(chunk, static_cast<size_t>(n));
  }
}

bool ControlClient::Send(std::string_view text) {
  if (m_fd < 0) {
    if (m_error.empty()) m_error = "not connected to the editor";
    return false;
  }
  if (text.size() > kMaxPayloadBytes) {
    m_error = "the text is longer than a message may be";
    return false;
  }
  std::string answer;
  return WriteAll(EncodeFrame(kSetText, text)) && ReadFrame(kAnswer, answer);
}

std::optional<std::string> ControlClient::Caption(uint32_t capacity) {
  if (m_fd < 0) {
    if (m_error.empty()) m_error = "not connected to the editor";
    return std::nullopt;
  }
  std::string text;
  if (!WriteAll(EncodeGetText(capacity)) || !ReadFrame(kText, text)) return std::nullopt;
  return text;
}

}  // namespace client
