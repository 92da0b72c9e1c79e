#pragma once
// The editor's control socket: a Unix-domain socket ctl-<pid> in the control folder
// (socket_folder.h) that plug-ins and scripts speak the framing of
// protocol/control_wire.h over.
//
// - Only the same user: the folder is checked, the socket has mode 0700 and every
//   connection whose peer runs as another user id is closed before anything is read.
// - Bounded: at most 32 connections at once (more are closed at once); a frame above
//   64 KiB or of an unknown kind closes its connection; of each connection at most one
//   complete message is read ahead (the rest stays in the socket until it is answered).
// - One message at a time, in arrival order, on the thread that owns the server (the
//   user-interface thread). The next message is handled only after the current one and
//   every message box it opened have finished: a message box runs a nested event loop,
//   and messages that arrive meanwhile wait. They also wait while the window holds
//   requests (HoldRequests).
// - A request whose work goes on beside the window (a save, an export on a worker) may
//   postpone its answer (PostponeAnswer): its connection then waits for the answer, and
//   the other connections' messages are handled meanwhile.
// - An 'S' is answered with 'A' once it has been handled; a 'G' with 'T' and the caption
//   cut to capacity - 1 UTF-16 units (never inside a surrogate pair).
// Before listening, a stale socket of the same name and the sockets of processes that no
// longer run are removed; the socket file is removed when the server closes.

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/process.h"

class QSocketNotifier;

namespace protocol {
struct Frame;
}

namespace plugin_host {

// Who sent a message: the peer process of its connection.
struct Peer {
  platform::ProcessId pid = 0;
  unsigned long uid = 0;
};

// What the server hands the messages to (ControlDispatcher in the editor).
class RequestHandler {
 public:
  virtual ~RequestHandler() = default;
  // A set-text message, handled completely before the call returns.
  virtual void HandleText(const QString& text, const Peer& peer) = 0;
  virtual QString CaptionText() const = 0;
};

constexpr int kMaxConnections = 32;

// The caption as a 'T' message carries it: at most capacity - 1 UTF-16 units, without a
// lone half of a surrogate pair at the cut.
QString CutCaption(const QString& caption, uint32_t capacity);

class ControlServer {
 public:
  explicit ControlServer(RequestHandler& handler);
  ~ControlServer();
  ControlServer(const ControlServer&) = delete;
  ControlServer& operator=(const ControlServer&) = delete;

  // Listens on ctl-<pid> in DefaultSocketFolder(), or in the given folder. False with
  // the reason in *error when the folder is not safe or the socket cannot be made.
  bool Listen(QString* error = nullptr);
  bool ListenIn(const QString& folder, QString* error = nullptr);
  // Closes every connection and removes the socket file.
  void Close();
  QString SocketPath() const { return m_path; }

  // While a Hold lives, no message is handled (they wait in arrival order).
  class Hold {
   public:
    Hold(Hold&& other) noexcept;
    Hold& operator=(Hold&&) = delete;
    Hold(const Hold&) = delete;
    ~Hold();

   private:
    friend class ControlServer;
    explicit Hold(ControlServer* server);
    ControlServer* m_server;
  };
  [[nodiscard]] Hold HoldRequests();

  // Runs task in the order of messages: after every message that has arrived so far,
  // never inside another message's handling. (The end of a plug-in's process uses this,
  // so that its last requests are handled first.)
  void RunInOrder(std::function<void()> task);

  // Called while an 'S' is being handled: its answer is not sent when the handling
  // returns but when the returned function is called (once; later calls, and calls after
  // the connection or the server has gone, do nothing). Until then no further message of
  // that connection is read, while the other connections' messages are handled. Empty
  // when no 'S' is being handled.
  std::function<void()> PostponeAnswer();

  // A message is being handled now (possibly inside one of its message boxes).
  bool Busy() const { return m_busy; }
  int ConnectionCount() const { return static_cast<int>(m_connections.size()); }

 private:
  struct Connection;
  struct Item {
    uint64_t connection = 0;
    std::function<void()> task;
  };

  void OnAcceptable();
  void OnReadable(uint64_t id);
  void OnWritable(uint64_t id);
  Connection* Find(uint64_t id);
  void Settle(Connection* c);
  void Flush(Connection* c);
  void Broken(Connection* c);
  void Destroy(Connection* c);
  void SchedulePump();
  void Pump();
  // Sends the answer of a connection's message once its handling is over.
  void Answer(uint64_t id, const std::string& answer);
  // Handles one frame; returns the answer to send (empty: close unanswered).
  std::string Handle(const protocol::Frame& frame, const Peer& peer);

  RequestHandler& m_handler;
  QObject m_context;  // owns the notifiers; queued calls die with the server
  int m_listenFd = -1;
  QSocketNotifier* m_listenNotifier = nullptr;
  QString m_path;
  std::map<uint64_t, std::unique_ptr<Connection>> m_connections;
  uint64_t m_nextId = 1;
  std::deque<Item> m_queue;
  int m_holds = 0;
  bool m_busy = false;
  uint64_t m_handling = 0;                                  // the connection whose 'S' is being handled
  bool m_postponed = false;                                 // its answer was postponed
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // postponed answers check it
  bool m_pumpScheduled = false;
};

}  // namespace plugin_host
