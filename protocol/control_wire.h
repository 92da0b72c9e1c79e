#pragma once
// The control socket's wire format, shared by the editor's server and every client.
//
// A connection carries any number of messages. Each message is one kind byte, a 32-bit
// little-endian length and that many bytes of UTF-8:
//   client -> editor  'S' + text                the set-text message: a request, or an
//                                               ordinary caption change
//                     'G' + 4-byte LE capacity  the get-text message
//   editor -> client  'A' (length 0)            the 'S' has been handled completely
//                     'T' + caption             cut to capacity - 1 UTF-16 units
// A frame above 64 KiB or of a kind the receiver does not expect closes the connection.
//
// The editor listens on ctl-<pid> in $XDG_RUNTIME_DIR/pivarel/ (or /tmp/pivarel-<uid>/
// when XDG_RUNTIME_DIR is not set); the "handle" a plug-in receives is that pid.
//
// Plain C++ without Qt, so that any program can link it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

constexpr char kSetText = 'S';
constexpr char kGetText = 'G';
constexpr char kAnswer = 'A';
constexpr char kText = 'T';

constexpr size_t kHeaderBytes = 5;
constexpr uint32_t kMaxPayloadBytes = 64 * 1024;

// One message, header included.
std::string EncodeFrame(char kind, std::string_view payload);
std::string EncodeGetText(uint32_t capacity);
uint32_t ReadLe32(const char* bytes);

struct Frame {
  char kind = 0;
  std::string payload;
};

// Collects bytes as they arrive and cuts them into frames. `accepted` lists the kinds
// the receiver expects; any other kind, or a length above kMaxPayloadBytes, makes the
// stream bad as soon as the header is complete.
class FrameReader {
 public:
  enum class Status { kIncomplete, kComplete, kBad };
  explicit FrameReader(std::string_view accepted) : m_accepted(accepted) {}

  void Append(const char* data, size_t size) { m_buffer.append(data, size); }
  // The state of the first frame in the buffer.
  Status Check() const;
  // Removes and returns the first frame; Check() must have said kComplete.
  Frame Take();
  // The bytes after the frames taken so far.
  const std::string& Rest() const { return m_buffer; }

 private:
  std::string m_accepted;
  std::string m_buffer;
};

// $XDG_RUNTIME_DIR/pivarel when XDG_RUNTIME_DIR is set to an absolute path, else
// /tmp/pivarel-<uid>.
std::string ControlFolder();
// ControlFolder()/ctl-<pid>.
std::string ControlSocketPath(long long pid);
std::string ControlSocketName(long long pid);

// A handle as plug-ins receive it: blanks (codes 1..32), an optional sign and decimal
// digits, optionally followed by blanks. Nothing for any other text or a value outside
// the range of a process id.
std::optional<long long> ParseHandle(std::string_view text);

}  // namespace protocol
