// The platform calls where their contract says more than the system call does: regular
// files only, private folders, process ancestry, starts and ends, termination signals,
// local sockets of one user.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <fstream>

#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/local_socket.h"
#include "platform/process.h"
#include "platform/termination_signals.h"

namespace platform {
namespace {

std::string Under(const QTemporaryDir& dir, const char* name) {
  return dir.path().toStdString() + "/" + name;
}

TEST(PlatformFiles, OnlyRegularFilesOpenAndNothingElseIsTouched) {
  QTemporaryDir dir;
  const std::string file = Under(dir, "a.txt"), fifo = Under(dir, "fifo"), link = Under(dir, "link");
  std::ofstream(file) << "x";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  struct Case {
    std::string path;
    bool forWriting;
    OpenOutcome outcome;
  };
  const Case cases[] = {
      {file, false, OpenOutcome::kOpened},
      {file, true, OpenOutcome::kOpened},
      {fifo, false, OpenOutcome::kNotRegular},  // no writer: the open must not hang
      {fifo, true, OpenOutcome::kNotRegular},   // no reader either
      {dir.path().toStdString(), false, OpenOutcome::kNotRegular},
      {link, true, OpenOutcome::kNotRegular},  // a write never follows a planted link
      {link, false, OpenOutcome::kOpened},
      {Under(dir, "missing"), false, OpenOutcome::kCannotOpen},
      {std::string(), false, OpenOutcome::kCannotOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.forWriting ? " for writing" : ""));
    const OpenedFile f = OpenRegularFile(c.path, c.forWriting);
    EXPECT_EQ(f.outcome, c.outcome);
    EXPECT_EQ(f.descriptor >= 0, c.outcome == OpenOutcome::kOpened);
    CloseDescriptor(f.descriptor);
  }
  EXPECT_EQ(KindOf(fifo), PathKind::kOther);
  EXPECT_EQ(KindOf(link), PathKind::kLink) << "the link itself, not its target";
  EXPECT_EQ(KindOf(file), PathKind::kRegular);
}

TEST(PlatformFiles, APrivateFolderIsMadeOrItsFaultNamed) {
  QTemporaryDir dir;
  const std::string made = Under(dir, "ctl");
  EXPECT_EQ(MakePrivateFolder(made), "");
  struct stat st {};
  ASSERT_EQ(::stat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(MakePrivateFolder(made), "") << "an existing one is fine";
  ASSERT_EQ(::chmod(made.c_str(), 0755), 0);
  EXPECT_EQ(MakePrivateFolder(made), "has mode 0755, not 0700");
  const std::string link = Under(dir, "link");
  ASSERT_EQ(::symlink(made.c_str(), link.c_str()), 0);
  EXPECT_EQ(MakePrivateFolder(link), "is a symbolic link");
}

TEST(PlatformProcess, AncestryAndStarts) {
  EXPECT_EQ(ParentOf(CurrentProcess()), static_cast<ProcessId>(::getppid()));
  EXPECT_EQ(ParentOf(2147483000), 0) << "no such process";
  EXPECT_EQ(EffectiveUser(), static_cast<unsigned long>(::geteuid()));

  const SpawnOutcome missing = Spawn({{"/nonexistent/program"}, {}, false});
  EXPECT_EQ(missing.process, 0);
  EXPECT_TRUE(IsNotFound(missing.error));
  EXPECT_TRUE(IsNotFound(Spawn({}).error));

  const SpawnOutcome started = Spawn({{"true"}, {}, false});
  ASSERT_GT(started.process, 0);
  Reaped r;
  for (int i = 0; i < 500 && !r.ended; ++i) {
    r = Reap(started.process);
    if (!r.ended) ::usleep(10000);
  }
  EXPECT_TRUE(r.ended);
  EXPECT_FALSE(ProcessRuns(started.process)) << "ended and reaped";
  EXPECT_EQ(ProcessStartMark(started.process), std::nullopt);
}

// Whether the process that wrote a file still runs: its id and its start mark name it.
TEST(PlatformProcess, RunningProcessesAndTheirStarts) {
  EXPECT_TRUE(ProcessRuns(CurrentProcess()));
  EXPECT_FALSE(ProcessRuns(0));
  EXPECT_FALSE(ProcessRuns(-1)) << "never a process group";
  EXPECT_FALSE(ProcessRuns(4194305)) << "above the highest process id";
  const std::optional<uint64_t> mine = ProcessStartMark(CurrentProcess());
  ASSERT_TRUE(mine.has_value());
  EXPECT_EQ(ProcessStartMark(CurrentProcess()), mine) << "the same for as long as it runs";
  const std::optional<uint64_t> parent = ProcessStartMark(ParentOf(CurrentProcess()));
  ASSERT_TRUE(parent.has_value());
  EXPECT_LE(*parent, *mine) << "the parent started first";
}

// SIGTERM, SIGINT and SIGHUP arrive as bytes on a descriptor; the handlers that were there
// before come back when the object goes.
TEST(PlatformSignals, TerminationRequestsArriveOnADescriptor) {
  struct sigaction ignore {
  }, before{}, after{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGTERM, &ignore, &before), 0);
  {
    TerminationSignals termination;
    ASSERT_TRUE(termination.Installed());
    EXPECT_FALSE(TerminationSignals().Installed()) << "one at a time";
    EXPECT_EQ(termination.Take(), 0);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(number);
      ASSERT_EQ(::raise(number), 0);
      pollfd ready{termination.Descriptor(), POLLIN, 0};
      EXPECT_EQ(::poll(&ready, 1, 5000), 1);
      EXPECT_EQ(termination.Take(), number);
      EXPECT_EQ(termination.Take(), 0) << "emptied";
    }
  }
  ASSERT_EQ(::sigaction(SIGTERM, &before, &after), 0);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  TerminationSignals again;
  EXPECT_TRUE(again.Installed());
}

TEST(PlatformSocket, OneUserTalksOverAPath) {
  QTemporaryDir dir;
  const std::string path = Under(dir, "ctl-1");
  std::ofstream(Under(dir, "plain")) << "x";
  EXPECT_EQ(ListenAt(Under(dir, "plain"), 4).failure, Listening::Failure::kNotASocket);
  EXPECT_EQ(ListenAt(std::string(MaxSocketPathBytes() + 1, 'a'), 4).failure, Listening::Failure::kTooLong);
  EXPECT_EQ(ConnectTo(path).failure, Connected::Failure::kCannotReach);

  Listening stale = ListenAt(path, 4);
  ASSERT_GE(stale.socket, 0);
  CloseSocket(stale.socket);  // its file stays behind, as after a crash
  const Listening l = ListenAt(path, 4);
  ASSERT_GE(l.socket, 0) << "a stale socket file is replaced";
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const Connected c = ConnectTo(path);
  ASSERT_GE(c.socket, 0);
  Accepted a;
  for (int i = 0; i < 100 && a.socket < 0; ++i) a = AcceptNext(l.socket, true);
  ASSERT_GE(a.socket, 0);
  EXPECT_EQ(a.peer.process, CurrentProcess());
  EXPECT_EQ(SendSome(c.socket, "hello", 5, false, nullptr, nullptr), 5);
  char buffer[8] = {};
  EXPECT_EQ(ReceiveSome(a.socket, buffer, sizeof(buffer), false, nullptr, nullptr), 5);
  EXPECT_EQ(std::string(buffer), "hello");
  bool wouldBlock = false;
  EXPECT_EQ(ReceiveSome(a.socket, buffer, sizeof(buffer), true, nullptr, &wouldBlock), -1);
  EXPECT_TRUE(wouldBlock);
  CloseSocket(c.socket);
  EXPECT_EQ(ReceiveSome(a.socket, buffer, sizeof(buffer), false, nullptr, nullptr), 0) << "closed";
  CloseSocket(a.socket);
  CloseSocket(l.socket);
  RemoveSocketFile(path);
  EXPECT_EQ(KindOf(path), PathKind::kMissing);
}

}  // namespace
}  // namespace platform
