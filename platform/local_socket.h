#pragma once
// Stream sockets between processes of this machine, by path, reachable by the same user
// only: the listening socket's file has mode 0700 and the peer's user is checked on
// both sides. Descriptors are close-on-exec; a send never raises a signal.
#include <cstddef>
#include <string>

namespace platform {

// Where sockets may be named by path and how long the path may be.
size_t MaxSocketPathBytes();

struct Listening {
  enum class Failure { kNone, kTooLong, kNotASocket, kNoSocket, kCannotBind, kCannotListen };
  int socket = -1;  // >= 0 on success (non-blocking)
  Failure failure = Failure::kNone;
  int errorNumber = 0;  // the system's error of the failed call, or 0
};
// Listens at path. A stale socket file there (of an earlier run) is replaced; any other
// file refuses.
Listening ListenAt(const std::string& path, int backlog);

struct Peer {
  long long process = 0;
  unsigned long user = 0;
};
struct Accepted {
  int socket = -1;  // -1: nothing more to accept now
  Peer peer;
};
// Accepts the next waiting connection (non-blocking). Connections from another user are
// closed at once and skipped; so are those beyond `room` == false.
Accepted AcceptNext(int listener, bool room);

struct Connected {
  enum class Failure { kNone, kTooLong, kNoSocket, kCannotReach, kCannotIdentify, kAnotherUser };
  int socket = -1;  // >= 0 on success (blocking)
  Failure failure = Failure::kNone;
  int errorNumber = 0;  // the system's error of the failed call, or 0
};
// Connects to the socket at path and checks that its owner is this user.
Connected ConnectTo(const std::string& path);

// Sends or receives once; EINTR is retried. Returns the byte count, 0 for a closed peer
// (receive), or -1 with *error set. With nonBlocking, *wouldBlock tells that nothing could
// move now.
long long SendSome(int socket, const char* data, size_t size, bool nonBlocking, int* error, bool* wouldBlock);
long long ReceiveSome(int socket, char* data, size_t size, bool nonBlocking, int* error, bool* wouldBlock);

void CloseSocket(int socket);
// Removes the socket file at path if it still is a socket.
void RemoveSocketFile(const std::string& path);

}  // namespace platform
