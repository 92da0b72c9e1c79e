#include "plugin_host/control_server.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include "qt_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/prompt.h"
#include "live_host.h"
#include "platform/local_socket.h"
#include "plugin_host/socket_folder.h"
#include "protocol/control_wire.h"
#include "socket_io.h"

namespace plugin_host {
namespace {

using testing::LiveHost;
using testing::RawAnswer;
using testing::RawConnect;
using testing::RawWrite;
using testing::ServeUntil;
using testing::ServeWhile;

std::string S(const std::string& text) {
  return protocol::EncodeFrame(protocol::kSetText, text);
}
std::string G(uint32_t capacity) {
  return protocol::EncodeGetText(capacity);
}
std::string Header(char kind, uint32_t length) {
  std::string h = protocol::EncodeFrame(kind, {});
  for (int i = 0; i < 4; ++i) h[1 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  return h;
}

TEST(ControlServer, CaptionCutNeverSplitsASurrogatePair) {
  const QString caption = QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("b");
  EXPECT_EQ(CutCaption(caption, 0), QString());
  EXPECT_EQ(CutCaption(caption, 1), QString());
  EXPECT_EQ(CutCaption(caption, 3), QStringLiteral("a"));
  EXPECT_EQ(CutCaption(caption, 4), caption.left(3));
  EXPECT_EQ(CutCaption(caption, 100), caption);
}

struct FramingCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> answers;  // read in order after writing the bytes
};

TEST(ControlServer, FramingAndLimits) {
  LiveHost live;
  ASSERT_TRUE(live.started) << live.error.toStdString();
  const FramingCase cases[] = {
      {"the largest message", S(std::string(protocol::kMaxPayloadBytes, 'x')) + G(4), {"A", "T:xxx"}},
      {"a message above 64 KiB closes", Header('S', protocol::kMaxPayloadBytes + 1), {"closed"}},
      {"an unknown kind closes", Header('X', 0), {"closed"}},
      {"an answer kind from a client closes", Header('A', 0), {"closed"}},
      {"a get-text without its capacity closes", Header('G', 3) + "abc", {"closed"}},
      {"several messages in one write",
       S("first") + G(64) + S("second") + G(64),
       {"A", "T:first", "A", "T:second"}},
      {"capacity cuts the caption", S("abcdef") + G(4) + G(1) + G(0), {"A", "T:abc", "T:", "T:"}},
      {"UTF-8 both ways", S("caf\xC3\xA9 \xF0\x9F\x98\x80") + G(7), {"A", "T:caf\xC3\xA9 "}},
  };
  ServeWhile([&] {
    for (const FramingCase& c : cases) {
      SCOPED_TRACE(c.name);
      const int fd = RawConnect(live.SocketPath());
      ASSERT_GE(fd, 0);
      ASSERT_TRUE(RawWrite(fd, c.bytes));
      testing::RawAnswers answers(fd);
      for (const std::string& expected : c.answers) EXPECT_EQ(answers.Next(), expected);
      ::close(fd);
    }
  });
}

TEST(ControlServer, AtMostThirtyTwoConnections) {
  LiveHost live;
  ASSERT_TRUE(live.started);
  std::vector<int> open;
  ServeWhile([&] {
    for (int i = 0; i < kMaxConnections; ++i) {
      open.push_back(RawConnect(live.SocketPath()));
      ASSERT_TRUE(RawWrite(open.back(), S("x")));
      ASSERT_EQ(RawAnswer(open.back()), "A");
    }
    const int extra = RawConnect(live.SocketPath());
    RawWrite(extra, S("PivarelCtl:SetValue Layer1.Zoom1=50"));
    EXPECT_EQ(RawAnswer(extra), "closed");
    ::close(extra);
  });
  EXPECT_EQ(live.session.Server().ConnectionCount(), kMaxConnections);
  EXPECT_EQ(live.host.Doc().LayerByNumber(1)->Zoom.v1, 100.0f);
  ::close(open.back());
  open.pop_back();
  ASSERT_TRUE(ServeUntil([&] { return live.session.Server().ConnectionCount() < kMaxConnections; }));
  ServeWhile([&] {
    const int again = RawConnect(live.SocketPath());
    RawWrite(again, S("y"));
    EXPECT_EQ(RawAnswer(again), "A");
    ::close(again);
  });
  for (int fd : open) ::close(fd);
}

TEST(ControlServer, SocketFileAndFolder) {
  LiveHost live;
  ASSERT_TRUE(live.started);
  const QByteArray path = QFile::encodeName(live.session.Server().SocketPath());
  EXPECT_TRUE(path.endsWith("/ctl-" + QByteArray::number(static_cast<int>(::getpid()))));
  struct stat st {};
  ASSERT_EQ(::lstat(path.constData(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Listening again replaces the socket of the same name; closing removes it.
  QString error;
  EXPECT_TRUE(live.session.Server().ListenIn(live.socketFolder.path() + QStringLiteral("/pivarel"), &error));
  live.session.Server().Close();
  EXPECT_NE(::lstat(path.constData(), &st), 0);

  // A folder that others can enter, or a link, is refused.
  QTemporaryDir other;
  const QString open = other.path() + QStringLiteral("/open");
  ASSERT_TRUE(QDir().mkdir(open));
  ::chmod(QFile::encodeName(open).constData(), 0755);
  ControlServer server(live.session.Dispatcher());
  EXPECT_FALSE(server.ListenIn(open, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("0755"))) << error.toStdString();
  const QString link = other.path() + QStringLiteral("/link");
  ASSERT_TRUE(QFile::link(live.socketFolder.path() + QStringLiteral("/pivarel"), link));
  EXPECT_FALSE(server.ListenIn(link, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("link"))) << error.toStdString();
}

// The sockets that killed editors left behind go; everything else in the folder stays.
TEST(ControlServer, StaleSocketsOfEndedProcessesGo) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("pivarel"));
  ASSERT_TRUE(PrepareSocketFolder(folder, nullptr));
  struct Entry {
    std::string name;
    bool socket;
    bool stays;
  };
  const std::string parent = std::to_string(::getppid());
  const Entry entries[] = {
      {"ctl-4194305", true, false},   // above the highest process id: its editor is gone
      {"ctl-" + parent, true, true},  // a process that runs
      {"ctl-4194306", false, true},   // not a socket
      {"ctl-04194305", true, true},   // not a name the editor gives
      {"ctl-x", true, true},         {"other-4194305", true, true},
  };
  for (const Entry& e : entries) {
    const std::string path = QFile::encodeName(folder).toStdString() + "/" + e.name;
    if (e.socket) {
      const platform::Listening l = platform::ListenAt(path, 1);
      ASSERT_GE(l.socket, 0) << e.name;
      platform::CloseSocket(l.socket);
    } else {
      std::ofstream(path) << "x";
    }
  }
  EXPECT_EQ(RemoveStaleSockets(folder), 1);
  for (const Entry& e : entries) {
    EXPECT_EQ(QFileInfo::exists(folder + u'/' + QString::fromStdString(e.name)), e.stays) << e.name;
  }
}

// A question that, like a message box, runs a nested event loop until it is answered.
class NestedLoopPrompt : public core::Prompt {
 public:
  std::function<void()> whileOpen;
  void Message(const QString&) override {}
  bool Question(const QString& text) override {
    questions << text;
    whileOpen();
    return false;
  }
  QStringList questions;
};

TEST(ControlServer, RequestsWaitForAMessageBoxAndKeepTheirOrder) {
  LiveHost live;
  ASSERT_TRUE(live.started);
  core::Document& doc = live.host.Doc();
  NestedLoopPrompt prompt;
  doc.prompt = &prompt;
  std::promise<void> questionOpen;
  std::atomic<bool> othersSent{false};
  float zoomDuringQuestion = -1.0f;
  bool busyDuringQuestion = false;
  prompt.whileOpen = [&] {
    questionOpen.set_value();
    ASSERT_TRUE(ServeUntil([&] { return othersSent.load(); }));
    // Give the waiting messages every chance to be (wrongly) handled.
    ServeUntil([] { return false; }, 300);
    zoomDuringQuestion = doc.LayerByNumber(1)->Zoom.v1;
    busyDuringQuestion = live.session.Server().Busy();
  };

  const std::string open = "PivarelCtl:OpenFile " + live.socketFolder.path().toStdString() + "/notes.txt";
  std::string answerA, answerB, answerC;
  std::thread others([&] {
    questionOpen.get_future().wait();
    const int b = RawConnect(live.SocketPath());
    const int c = RawConnect(live.SocketPath());
    RawWrite(b, S("PivarelCtl:SetValue Layer1.Zoom1=42"));
    RawWrite(c, S("PivarelCtl:SetValue Layer1.Zoom1=43"));
    othersSent = true;
    answerB = RawAnswer(b);
    answerC = RawAnswer(c);
    ::close(b);
    ::close(c);
  });
  ServeWhile([&] {
    const int a = RawConnect(live.SocketPath());
    RawWrite(a, S(open));
    answerA = RawAnswer(a);
    ::close(a);
  });
  ASSERT_TRUE(ServeUntil([&] { return doc.LayerByNumber(1)->Zoom.v1 == 43.0f; }));
  others.join();
  EXPECT_EQ(prompt.questions, QStringList{QStringLiteral("Not .pvrl file. Are you sure?")});
  EXPECT_EQ(zoomDuringQuestion, 100.0f);
  EXPECT_TRUE(busyDuringQuestion);
  EXPECT_EQ(answerA, "A");
  EXPECT_EQ(answerB, "A");
  EXPECT_EQ(answerC, "A");
  doc.prompt = &live.host.Prompt();
}

TEST(ControlServer, RequestsWaitWhileHeld) {
  LiveHost live;
  ASSERT_TRUE(live.started);
  core::Document& doc = live.host.Doc();
  std::string answer;
  std::thread client;
  {
    ControlServer::Hold hold = live.session.Server().HoldRequests();
    client = std::thread([&] {
      const int fd = RawConnect(live.SocketPath());
      RawWrite(fd, S("PivarelCtl:SetValue Layer1.Zoom1=42"));
      answer = RawAnswer(fd);
      ::close(fd);
    });
    ServeUntil([] { return false; }, 300);
    EXPECT_EQ(doc.LayerByNumber(1)->Zoom.v1, 100.0f);
  }
  EXPECT_TRUE(ServeUntil([&] { return doc.LayerByNumber(1)->Zoom.v1 == 42.0f; }));
  ServeWhile([&] { client.join(); });
  EXPECT_EQ(answer, "A");
}

// A postponed answer: its connection waits for it, and reads nothing further meanwhile,
// while another connection's requests are handled; the answer then arrives and the
// waiting connection goes on.
TEST(ControlServer, APostponedAnswerLetsOtherConnectionsGoOn) {
  struct Handler : RequestHandler {
    void HandleText(const QString& text, const Peer&) override {
      seen.push_back(text.toStdString());
      if (text == QLatin1String("slow")) later = server->PostponeAnswer();
    }
    QString CaptionText() const override { return QStringLiteral("caption"); }
    ControlServer* server = nullptr;
    std::vector<std::string> seen;
    std::function<void()> later;
  } handler;
  ControlServer server(handler);
  handler.server = &server;
  EXPECT_FALSE(server.PostponeAnswer()) << "nothing to postpone outside a request";
  QTemporaryDir folder;
  ASSERT_TRUE(server.ListenIn(folder.path()));
  const std::string path = server.SocketPath().toStdString();
  std::atomic<bool> otherAnswered{false}, slowAnswered{false};
  std::string slowAnswers;
  std::thread slow([&] {
    const int fd = RawConnect(path);
    RawWrite(fd, S("slow") + S("after"));
    testing::RawAnswers answers(fd);
    slowAnswers = answers.Next();
    slowAnswered = true;
    slowAnswers += answers.Next();
    ::close(fd);
  });
  ASSERT_TRUE(ServeUntil([&] { return static_cast<bool>(handler.later); }));
  std::thread other([&] {
    const int fd = RawConnect(path);
    RawWrite(fd, S("other") + G(16));
    testing::RawAnswers answers(fd);
    EXPECT_EQ(answers.Next(), "A");
    EXPECT_EQ(answers.Next(), "T:caption");
    otherAnswered = true;
    ::close(fd);
  });
  ASSERT_TRUE(ServeUntil([&] { return otherAnswered.load(); }));
  other.join();
  ServeUntil([] { return false; }, 200);
  EXPECT_FALSE(slowAnswered);
  EXPECT_EQ(handler.seen, (std::vector<std::string>{"slow", "other"}));
  handler.later();
  handler.later();  // once only
  ASSERT_TRUE(ServeUntil([&] { return handler.seen.size() == 3; }));
  ServeWhile([&] { slow.join(); });
  EXPECT_EQ(handler.seen.back(), "after");
  EXPECT_EQ(slowAnswers, "AA");
}

// A client running as another user is closed before anything is read: it gets no answer
// and changes nothing. The folder and the socket are opened up to it on purpose, so that
// only the peer check stands in its way.
TEST(ControlServer, PeersOfAnotherUserAreRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a client under another user id";
  LiveHost live;
  ASSERT_TRUE(live.started);
  const QByteArray folder = QFile::encodeName(live.socketFolder.path());
  const std::string path = live.SocketPath();
  ::chmod(folder.constData(), 0711);
  ::chmod((folder + "/pivarel").constData(), 0711);
  ::chmod(path.c_str(), 0777);
  const std::string request = S("PivarelCtl:SetValue Layer1.Zoom1=50");

  const pid_t child = ::fork();
  if (child == 0) {
    // Only system calls from here on: the parent has threads.
    const long nobody = 65534;
    if (::syscall(SYS_setresgid, nobody, nobody, nobody) != 0 ||
        ::syscall(SYS_setresuid, nobody, nobody, nobody) != 0)
      ::_exit(3);
    const int fd = RawConnect(path);
    if (fd < 0) ::_exit(2);
    RawWrite(fd, request);
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) ::_exit(4);
    char byte;
    ::_exit(::recv(fd, &byte, 1, 0) > 0 ? 1 : 0);  // end of stream or reset: closed
  }
  ASSERT_GT(child, 0);
  int status = -1;
  bool ended = false;
  ASSERT_TRUE(ServeUntil([&] { return ended || (ended = ::waitpid(child, &status, WNOHANG) == child); }));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "0 closed unanswered, 1 answered, 2 no connection, 3 no user change";
  ServeUntil([] { return false; }, 100);
  EXPECT_EQ(live.host.Doc().LayerByNumber(1)->Zoom.v1, 100.0f);
  EXPECT_EQ(live.session.Server().ConnectionCount(), 0);
}

}  // namespace
}  // namespace plugin_host
