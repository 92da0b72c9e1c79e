#include "platform/local_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool PeerOf(int socket, Peer& peer) {
  ucred cred{};
  socklen_t length = sizeof(cred);
  if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return false;
  peer.process = cred.pid;
  peer.user = cred.uid;
  return true;
}

// Closes the half-made socket of a result and records why it failed.
template <typename Result>
Result Failed(Result& result, typename Result::Failure failure, int error) {
  if (result.socket >= 0) ::close(result.socket);
  result.socket = -1;
  result.failure = failure;
  result.errorNumber = error;
  return result;
}

bool Again(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

size_t MaxSocketPathBytes() {
  return sizeof(sockaddr_un{}.sun_path) - 1;
}

Listening ListenAt(const std::string& path, int backlog) {
  Listening result;
  using F = Listening::Failure;
  auto fail = [&](F failure, int error) { return Failed(result, failure, error); };
  sockaddr_un address;
  if (!FillAddress(path, address)) return fail(F::kTooLong, 0);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) return fail(F::kNotASocket, 0);
    ::unlink(path.c_str());  // a stale socket of an earlier run with this name
  }
  result.socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (result.socket < 0) return fail(F::kNoSocket, errno);
  if (::bind(result.socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    return fail(F::kCannotBind, errno);
  if (::chmod(path.c_str(), 0700) != 0 || ::listen(result.socket, backlog) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    return fail(F::kCannotListen, error);
  }
  return result;
}

Accepted AcceptNext(int listener, bool room) {
  for (;;) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return {};  // EAGAIN, or an error of that one connection
    }
    Accepted a;
    if (!room || !PeerOf(fd, a.peer) || a.peer.user != static_cast<unsigned long>(::geteuid())) {
      ::close(fd);
      continue;
    }
    a.socket = fd;
    return a;
  }
}

Connected ConnectTo(const std::string& path) {
  Connected result;
  using F = Connected::Failure;
  auto fail = [&](F failure, int error) { return Failed(result, failure, error); };
  sockaddr_un address;
  if (!FillAddress(path, address)) return fail(F::kTooLong, 0);
  result.socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (result.socket < 0) return fail(F::kNoSocket, errno);
  int rc;
  do {
    rc = ::connect(result.socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return fail(F::kCannotReach, errno);
  Peer peer;
  if (!PeerOf(result.socket, peer)) return fail(F::kCannotIdentify, errno);
  if (peer.user != static_cast<unsigned long>(::geteuid())) return fail(F::kAnotherUser, 0);
  return result;
}

long long SendSome(int socket, const char* data, size_t size, bool nonBlocking, int* error,
                   bool* wouldBlock) {
  if (wouldBlock) *wouldBlock = false;
  for (;;) {
    const ssize_t n = ::send(socket, data, size, MSG_NOSIGNAL | (nonBlocking ? MSG_DONTWAIT : 0));
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (nonBlocking && Again(errno) && wouldBlock) *wouldBlock = true;
    if (error) *error = errno;
    return -1;
  }
}

long long ReceiveSome(int socket, char* data, size_t size, bool nonBlocking, int* error, bool* wouldBlock) {
  if (wouldBlock) *wouldBlock = false;
  for (;;) {
    const ssize_t n = ::recv(socket, data, size, nonBlocking ? MSG_DONTWAIT : 0);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (nonBlocking && Again(errno) && wouldBlock) *wouldBlock = true;
    if (error) *error = errno;
    return -1;
  }
}

void CloseSocket(int socket) {
  if (socket >= 0) ::close(socket);
}

void RemoveSocketFile(const std::string& path) {
  struct stat st {};
  if (!path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(path.c_str());
}

}  // namespace platform
