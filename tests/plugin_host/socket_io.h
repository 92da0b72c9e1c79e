#pragma once
// Raw socket helpers for tests that speak the framing byte by byte.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "protocol/control_wire.h"

namespace plugin_host::testing {

inline int RawConnect(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof(a.sun_path) - 1);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline bool RawWrite(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The answers of one connection, read in order: "A" or "T:<text>", "closed" when the
// editor closed the connection, "timeout" when nothing came.
class RawAnswers {
 public:
  explicit RawAnswers(int fd) : m_fd(fd) {}
  std::string Next(int timeoutMs = 20000) {
    for (;;) {
      if (m_reader.Check() == protocol::FrameReader::Status::kComplete) {
        const protocol::Frame f = m_reader.Take();
        return f.kind == protocol::kAnswer ? std::string("A") : "T:" + f.payload;
      }
      if (m_reader.Check() == protocol::FrameReader::Status::kBad) return "bad";
      pollfd p{m_fd, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) return "timeout";
      char chunk[4096];
      const ssize_t n = ::recv(m_fd, chunk, sizeof(chunk), 0);
      if (n <= 0) return "closed";
      m_reader.Append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  int m_fd;
  protocol::FrameReader m_reader{std::string_view("AT", 2)};
};

// The next answer of a connection that has at most one answer in flight.
inline std::string RawAnswer(int fd, int timeoutMs = 20000) {
  return RawAnswers(fd).Next(timeoutMs);
}

}  // namespace plugin_host::testing
