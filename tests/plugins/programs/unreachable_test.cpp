// Both programs when the handle names no reachable editor: a message box says so, nothing
// more is sent, the exit code is not 0 and "Finished" is never shown.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "plugins/axiswap/axiswap.h"
#include "plugins/client/control_client.h"
#include "plugins/posarium/posarium.h"
#include "protocol/control_wire.h"
#include "scripted_ui.h"

namespace plugin_programs {
namespace {

// An editor that answers the first `answered` messages of its first connection ('S' with
// 'A', 'G' with "64") and then hangs up on it. It goes on accepting connections and
// counting whatever arrives, until it is destroyed.
class FailingEditor {
 public:
  explicit FailingEditor(int answered) : m_answered(answered) {
    const std::string folder = protocol::ControlFolder();
    ::mkdir(folder.c_str(), 0700);
    m_path = protocol::ControlSocketPath(::getpid());
    m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, m_path.c_str(), sizeof(a.sun_path) - 1);
    ::unlink(m_path.c_str());
    listening =
        ::bind(m_listen, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0 && ::listen(m_listen, 8) == 0;
    m_thread = std::thread([this] { Serve(); });
  }
  ~FailingEditor() {
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
    ::unlink(m_path.c_str());
  }

  bool listening = false;
  std::atomic<int> connections{0};
  std::atomic<int> messages{0};

 private:
  void Serve() {
    std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
    std::vector<protocol::FrameReader> readers;
    while (!m_stop) {
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
          ++connections;
          fds.push_back({fd, POLLIN, 0});
          readers.emplace_back(std::string_view("SG", 2));
        }
      }
      for (size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char chunk[4096];
        const ssize_t n = ::recv(fds[i].fd, chunk, sizeof(chunk), 0);
        if (n <= 0) {
          ::close(fds[i].fd);
          fds[i].fd = -1;
          continue;
        }
        protocol::FrameReader& reader = readers[i - 1];
        reader.Append(chunk, static_cast<size_t>(n));
        while (fds[i].fd >= 0 && reader.Check() == protocol::FrameReader::Status::kComplete) {
          const protocol::Frame frame = reader.Take();
          if (++messages > m_answered) {
            ::close(fds[i].fd);
            fds[i].fd = -1;
            break;
          }
          const std::string answer = frame.kind == protocol::kSetText
                                         ? protocol::EncodeFrame(protocol::kAnswer, "")
                                         : protocol::EncodeFrame(protocol::kText, "64");
          (void)::send(fds[i].fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
      }
    }
    for (size_t i = 1; i < fds.size(); ++i)
      if (fds[i].fd >= 0) ::close(fds[i].fd);
  }

  int m_answered;
  std::string m_path;
  int m_listen = -1;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

struct Outcome {
  int code = 0;
  bool asked = false;  // the dialog or the confirmation box was shown
  std::vector<Message> messages;
};

Outcome RunPosarium(const std::string& handle) {
  PosariumScript ui;
  ui.answer = posarium::DialogFields{"32", "32", "0", "0"};
  client::ControlClient client;
  Outcome o;
  o.code = posarium::RunPosarium(handle, client, ui);
  o.asked = ui.shown.has_value();
  o.messages = ui.messages;
  return o;
}

Outcome RunAxiswap(const std::string& handle) {
  AxiswapScript ui;
  client::ControlClient client;
  Outcome o;
  o.code = axiswap::RunAxiswap(handle, client, ui);
  o.asked = !ui.asked.empty();
  o.messages = ui.messages;
  return o;
}

class Unreachable : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  }
  void TearDown() override {
    if (saved.isEmpty()) {
      qunsetenv("XDG_RUNTIME_DIR");
    } else {
      qputenv("XDG_RUNTIME_DIR", saved);
    }
  }
  static void ExpectReported(const Outcome& o, const char* reason) {
    EXPECT_EQ(o.code, 1);
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_TRUE(o.messages[0].problem);
    EXPECT_EQ(o.messages[0].text.rfind("Pivarel could not be reached.", 0), 0u) << o.messages[0].text;
    EXPECT_NE(o.messages[0].text.find(reason), std::string::npos) << o.messages[0].text;
  }
  QTemporaryDir runtime;
  QByteArray saved;
};

const struct Program {
  const char* name;
  std::function<Outcome(const std::string&)> run;
} kPrograms[] = {{"Posarium", RunPosarium}, {"Axiswap", RunAxiswap}};

TEST_F(Unreachable, NoEditorBehindTheHandle) {
  struct Case {
    std::string handle;
    const char* reason;
  } cases[] = {
      {std::to_string(::getpid()), "cannot reach the editor"},  // no socket
      {"0", "no editor has the handle 0"},
      {"-42", "no editor has the handle -42"},
      {"12ab", "\"12ab\" is not the handle of an editor"},
      {"", "names no editor"},
  };
  for (const Program& program : kPrograms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program.name) + " with \"" + c.handle + "\"");
      const Outcome o = program.run(c.handle);
      ExpectReported(o, c.reason);
      EXPECT_FALSE(o.asked);
    }
  }
}

TEST_F(Unreachable, AStaleSocketIsRefused) {
  ASSERT_EQ(::mkdir(protocol::ControlFolder().c_str(), 0700), 0);
  const std::string path = protocol::ControlSocketPath(::getpid());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof(a.sun_path) - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)), 0);
  ::close(fd);  // the file stays, nobody listens
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    ExpectReported(program.run(std::to_string(::getpid())), "Connection refused");
  }
}

// The editor goes away in the middle of a run: the program stops at once, tries no other
// connection and sends no "Exit".
TEST_F(Unreachable, TheConnectionIsLostDuringTheRun) {
  struct Case {
    const Program& program;
    int answered;  // messages the editor answers before it hangs up
    bool asked;
  } cases[] = {
      {kPrograms[0], 0, false},  // the first read
      {kPrograms[0], 3, false},  // the caption of the second read
      {kPrograms[0], 6, true},   // a SetValue after the dialog
      {kPrograms[1], 0, true},   // Axiswap asks before its first request
      {kPrograms[1], 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program.name) + " after " + std::to_string(c.answered));
    FailingEditor editor(c.answered);
    ASSERT_TRUE(editor.listening);
    const Outcome o = c.program.run(std::to_string(::getpid()));
    ExpectReported(o, "");
    EXPECT_EQ(o.asked, c.asked);
    usleep(100 * 1000);  // anything sent after the hang-up would arrive meanwhile
    EXPECT_EQ(editor.connections, 1);
    EXPECT_EQ(editor.messages, c.answered + 1);
  }
}

}  // namespace
}  // namespace plugin_programs
