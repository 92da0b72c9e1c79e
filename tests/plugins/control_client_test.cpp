#include "plugins/client/control_client.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>

#include "plugin_host/live_host.h"
#include "protocol/control_wire.h"

namespace client {
namespace {

using plugin_host::testing::LiveHost;
using plugin_host::testing::ServeWhile;

TEST(ControlWire, Handles) {
  struct Case {
    const char* text;
    std::optional<long long> handle;
  } cases[] = {
      {"4242", 4242},
      {"  4242", 4242},
      {"\t-17", -17},
      {"+8", 8},
      {"4242 \r\n", 4242},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"12a", std::nullopt},
      {"0x10", std::nullopt},
      {"-", std::nullopt},
      {"2147483647", 2147483647LL},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(protocol::ParseHandle(c.text), c.handle) << '"' << c.text << '"';
}

TEST(ControlWire, SocketPathFollowsTheRuntimeFolder) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string keep = saved ? saved : "";
  setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
  EXPECT_EQ(protocol::ControlSocketPath(4242), "/run/user/1000/pivarel/ctl-4242");
  setenv("XDG_RUNTIME_DIR", "relative/dir", 1);  // not absolute: the fallback
  EXPECT_EQ(protocol::ControlSocketPath(7), "/tmp/pivarel-" + std::to_string(geteuid()) + "/ctl-7");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(protocol::ControlFolder(), "/tmp/pivarel-" + std::to_string(geteuid()));
  if (saved) setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
}

// Every way of not reaching the editor is reported, never turned into an empty reply.
TEST(ControlClient, FailedConnectionsAreReported) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  // A socket file that nobody listens on any more.
  const std::string stale = folder + "/ctl-stale";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, stale.c_str(), sizeof(a.sun_path) - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)), 0);
  ::close(fd);

  struct Case {
    const char* name;
    std::function<bool(ControlClient&)> connect;
    const char* error;
  } cases[] = {
      {"no socket", [&](ControlClient& c) { return c.ConnectTo(folder + "/ctl-1"); },
       "cannot reach the editor"},
      {"stale socket", [&](ControlClient& c) { return c.ConnectTo(stale); }, "Connection refused"},
      {"handle 0", [](ControlClient& c) { return c.Connect(0); }, "no editor has the handle 0"},
      {"path too long", [](ControlClient& c) { return c.ConnectTo("/" + std::string(200, 'x')); },
       "too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlClient client;
    EXPECT_FALSE(c.connect(client));
    EXPECT_NE(client.LastError().find(c.error), std::string::npos) << client.LastError();
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.Send("PivarelCtl:GetValue Prefs.Layers"));
    EXPECT_EQ(client.Caption(100), std::nullopt);
  }
}

TEST(ControlClient, TalksToTheEditorAndNoticesWhenItGoes) {
  LiveHost live;
  ASSERT_TRUE(live.started) << live.error.toStdString();
  ControlClient client;
  ServeWhile([&] {
    ASSERT_TRUE(client.Connect(::getpid())) << client.LastError();  // found by the handle
    ASSERT_TRUE(client.Send("PivarelCtl:GetValue Prefs.Layers"));
    EXPECT_EQ(client.Caption(100), "3");
    EXPECT_FALSE(client.Send(std::string(protocol::kMaxPayloadBytes + 1, 'x')));  // refused before sending
    EXPECT_TRUE(client.IsConnected());
    ASSERT_TRUE(client.Send("PivarelCtl:GetValue Layer1.Zoom1"));
    EXPECT_EQ(client.Caption(100), "100.00");
  });
  live.session.Server().Close();
  EXPECT_FALSE(client.Send("PivarelCtl:GetValue Prefs.Layers"));
  EXPECT_FALSE(client.IsConnected());
  EXPECT_FALSE(client.LastError().empty());
  EXPECT_EQ(client.Caption(100), std::nullopt);
}

}  // namespace
}  // namespace client
