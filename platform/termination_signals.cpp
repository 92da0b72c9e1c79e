#include "platform/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end for the handler: a signal handler can reach nothing but such a global.
volatile sig_atomic_t g_writeEnd = -1;
std::atomic<bool> g_taken{false};
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];

// Async-signal-safe: one write that never blocks (the pipe is non-blocking; a full pipe
// already holds a signal that has not been read), errno kept for the code it interrupted.
void OnSignal(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  const int fd = g_writeEnd;
  if (fd >= 0) (void)!::write(fd, &byte, 1);
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  if (g_taken.exchange(true)) return;
  int ends[2];
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
    g_taken = false;
    return;
  }
  m_read = ends[0];
  g_writeEnd = ends[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
    ::sigaction(kSignals[i], &action, &g_previous[i]);
}

TerminationSignals::~TerminationSignals() {
  if (m_read < 0) return;
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
    ::sigaction(kSignals[i], &g_previous[i], nullptr);
  const int write = g_writeEnd;
  g_writeEnd = -1;
  ::close(write);
  ::close(m_read);
  g_taken = false;
}

int TerminationSignals::Take() {
  if (m_read < 0) return 0;
  int last = 0;
  unsigned char bytes[16];
  for (;;) {
    const ssize_t n = ::read(m_read, bytes, sizeof bytes);
    if (n > 0) {
      last = bytes[n - 1];
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  return last;
}

}  // namespace platform
