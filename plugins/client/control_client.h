#pragma once
// A plug-in's connection to the editor's control socket (see protocol/control_wire.h). Every call
// blocks until the editor has answered, as a synchronous window message would: Send
// returns once the request has been handled completely, message boxes included.
//
// A connection that cannot be made or that breaks is reported to the caller (false or
// nothing, with LastError() saying why) and the client is closed; it never turns into
// empty replies. The client also checks that the editor runs as the same user.
//
// Plain C++ and POSIX, no Qt: posarium, axiswap and any other program can link it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace client {

class ControlClient {
 public:
  ControlClient() = default;
  ~ControlClient();
  ControlClient(ControlClient&& other) noexcept;
  ControlClient& operator=(ControlClient&& other) noexcept;
  ControlClient(const ControlClient&) = delete;
  ControlClient& operator=(const ControlClient&) = delete;

  // Connects to the editor whose handle (process id) is given, through ControlSocketPath.
  bool Connect(long long handle);
  // Connects to a socket path (tests, or an editor whose folder is known).
  bool ConnectTo(const std::string& socketPath);
  bool IsConnected() const { return m_fd >= 0; }
  void Close();

  // Sends a set-text message (UTF-8) and waits for the editor's answer.
  bool Send(std::string_view text);
  // Reads the editor's caption, cut to capacity - 1 UTF-16 units.
  std::optional<std::string> Caption(uint32_t capacity = 256);

  const std::string& LastError() const { return m_error; }

 private:
  bool Fail(const std::string& what, int error);
  bool WriteAll(const std::string& bytes);
  bool ReadFrame(char expectedKind, std::string& payload);

  int m_fd = -1;
  std::string m_error;
  std::string m_received;  // bytes read past the last answer
};

}  // namespace client
