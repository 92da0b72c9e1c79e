#pragma once
// The requests to end the program that a logout, `kill` or Ctrl+C send (SIGTERM, SIGHUP,
// SIGINT), turned into a readable descriptor: the handler only writes the signal's number
// into a pipe (the self-pipe pattern), so nothing that is unsafe in a signal handler ever
// runs there. The program watches the descriptor in its event loop and ends itself there,
// where it may save, remove its files and exit as it likes.
namespace platform {

class TerminationSignals {
 public:
  // Makes the pipe and installs the handlers. Only one object may exist at a time; a
  // second one, or one whose pipe could not be made, installs nothing (Installed() false).
  TerminationSignals();
  // Puts back the handlers that were there before and closes the pipe.
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  bool Installed() const { return m_read >= 0; }
  // Readable once a signal has arrived (non-blocking, closed in started programs).
  int Descriptor() const { return m_read; }
  // Empties the pipe: the number of the last signal that arrived, or 0 for none.
  int Take();

 private:
  int m_read = -1;
};

}  // namespace platform
