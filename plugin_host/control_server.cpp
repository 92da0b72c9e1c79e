#include "plugin_host/control_server.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/error_text.h"
#include "platform/local_socket.h"
#include "platform/process.h"
#include "plugin_host/socket_folder.h"
#include "protocol/control_wire.h"

namespace plugin_host {

struct ControlServer::Connection {
  uint64_t id = 0;
  int fd = -1;
  Peer peer;
  QSocketNotifier* readNotifier = nullptr;
  QSocketNotifier* writeNotifier = nullptr;
  protocol::FrameReader reader{std::string_view("SG", 2)};
  std::string out;        // answer bytes the socket did not take yet
  bool queued = false;    // waiting in the queue
  bool handling = false;  // its message is being handled now
  bool ended = false;     // the peer sent everything it will send
  bool broken = false;    // to be closed without further answers
};

namespace {

void DropNotifier(QSocketNotifier*& n) {
  if (n == nullptr) return;
  n->setEnabled(false);
  n->deleteLater();
  n = nullptr;
}

}  // namespace

QString CutCaption(const QString& caption, uint32_t capacity) {
  if (capacity == 0) return {};
  qsizetype n = std::min<qsizetype>(caption.size(), static_cast<qsizetype>(capacity) - 1);
  if (n > 0 && n < caption.size() && caption[n - 1].isHighSurrogate()) --n;
  return caption.left(n);
}

ControlServer::ControlServer(RequestHandler& handler) : m_handler(handler) {}

ControlServer::~ControlServer() {
  Close();
}

bool ControlServer::Listen(QString* error) {
  return ListenIn(DefaultSocketFolder(), error);
}

bool ControlServer::ListenIn(const QString& folder, QString* error) {
  Close();
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!PrepareSocketFolder(folder, error)) return false;
  RemoveStaleSockets(folder);
  const QString path =
      folder + u'/' + QString::fromStdString(protocol::ControlSocketName(platform::CurrentProcess()));
  const platform::Listening l = platform::ListenAt(QFile::encodeName(path).toStdString(), kMaxConnections);
  const QString system = QString::fromLocal8Bit(platform::ErrorText(l.errorNumber));
  using F = platform::Listening::Failure;
  switch (l.failure) {
    case F::kNone:
      break;
    case F::kTooLong:
      return fail(QStringLiteral("control socket path too long: %1").arg(path));
    case F::kNotASocket:
      return fail(QStringLiteral("%1 exists and is not a socket").arg(path));
    case F::kNoSocket:
      return fail(QStringLiteral("cannot create the control socket: %1").arg(system));
    case F::kCannotBind:
      return fail(QStringLiteral("cannot bind %1: %2").arg(path, system));
    case F::kCannotListen:
      return fail(QStringLiteral("cannot listen on %1: %2").arg(path, system));
  }
  m_listenFd = l.socket;
  m_path = path;
  m_listenNotifier = new QSocketNotifier(m_listenFd, QSocketNotifier::Read, &m_context);
  QObject::connect(m_listenNotifier, &QSocketNotifier::activated, &m_context, [this] { OnAcceptable(); });
  return true;
}

void ControlServer::Close() {
  while (!m_connections.empty()) Destroy(m_connections.begin()->second.get());
  m_queue.clear();
  DropNotifier(m_listenNotifier);
  platform::CloseSocket(m_listenFd);
  m_listenFd = -1;
  if (!m_path.isEmpty()) {
    platform::RemoveSocketFile(QFile::encodeName(m_path).toStdString());
    m_path.clear();
  }
}

ControlServer::Hold::Hold(ControlServer* server) : m_server(server) {
  ++m_server->m_holds;
}

ControlServer::Hold::Hold(Hold&& other) noexcept : m_server(std::exchange(other.m_server, nullptr)) {}

ControlServer::Hold::~Hold() {
  if (m_server == nullptr) return;
  if (--m_server->m_holds == 0) m_server->SchedulePump();
}

ControlServer::Hold ControlServer::HoldRequests() {
  return Hold(this);
}

void ControlServer::RunInOrder(std::function<void()> task) {
  Item item;
  item.task = std::move(task);
  m_queue.push_back(std::move(item));
  SchedulePump();
}

void ControlServer::OnAcceptable() {
  for (;;) {
    const platform::Accepted a =
        platform::AcceptNext(m_listenFd, static_cast<int>(m_connections.size()) < kMaxConnections);
    if (a.socket < 0) return;
    const int fd = a.socket;
    auto c = std::make_unique<Connection>();
    c->id = m_nextId++;
    c->fd = fd;
    c->peer.pid = a.peer.process;
    c->peer.uid = a.peer.user;
    const uint64_t id = c->id;
    c->readNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, &m_context);
    QObject::connect(c->readNotifier, &QSocketNotifier::activated, &m_context,
                     [this, id] { OnReadable(id); });
    m_connections.emplace(id, std::move(c));
  }
}

ControlServer::Connection* ControlServer::Find(uint64_t id) {
  const auto it = m_connections.find(id);
  return it == m_connections.end() ? nullptr : it->second.get();
}

void ControlServer::OnReadable(uint64_t id) {
  Connection* c = Find(id);
  if (c == nullptr || c->broken || c->ended) return;
  if (c->reader.Check() == protocol::FrameReader::Status::kComplete) {
    // One message ahead is enough; the rest stays in the socket until it is answered.
    c->readNotifier->setEnabled(false);
    return;
  }
  char chunk[16 * 1024];
  bool wouldBlock = false;
  const long long n = platform::ReceiveSome(c->fd, chunk, sizeof(chunk), true, nullptr, &wouldBlock);
  if (n < 0) {
    if (wouldBlock) return;
    return Broken(c);
  }
  if (n == 0) {
    c->ended = true;
    c->readNotifier->setEnabled(false);
  } else {
    c->reader.Append(chunk, static_cast<size_t>(n));
  }
  switch (c->reader.Check()) {
    case protocol::FrameReader::Status::kBad:
      return Broken(c);
    case protocol::FrameReader::Status::kComplete:
      c->readNotifier->setEnabled(false);
      break;
    case protocol::FrameReader::Status::kIncomplete:
      break;
  }
  Settle(c);
}

void ControlServer::OnWritable(uint64_t id) {
  Connection* c = Find(id);
  if (c == nullptr) return;
  Flush(c);
  if (c->broken) return Destroy(c);
  if (c->out.empty()) Settle(c);
}

// Decides what a connection that is neither handled nor queued does next.
void ControlServer::Settle(Connection* c) {
  if (c->handling || c->queued || c->broken || !c->out.empty()) return;
  switch (c->reader.Check()) {
    case protocol::FrameReader::Status::kComplete:
      c->queued = true;
      m_queue.push_back(Item{c->id, {}});
      SchedulePump();
      return;
    case protocol::FrameReader::Status::kBad:
      return Destroy(c);
    case protocol::FrameReader::Status::kIncomplete:
      if (c->ended) return Destroy(c);
      c->readNotifier->setEnabled(true);
      return;
  }
}

void ControlServer::Flush(Connection* c) {
  while (!c->out.empty()) {
    bool wouldBlock = false;
    const long long n = platform::SendSome(c->fd, c->out.data(), c->out.size(), true, nullptr, &wouldBlock);
    if (n < 0 && wouldBlock) {
      if (c->writeNotifier == nullptr) {
        const uint64_t id = c->id;
        c->writeNotifier = new QSocketNotifier(c->fd, QSocketNotifier::Write, &m_context);
        QObject::connect(c->writeNotifier, &QSocketNotifier::activated, &m_context,
                         [this, id] { OnWritable(id); });
      }
      c->writeNotifier->setEnabled(true);
      return;
    }
    if (n <= 0) {
      c->broken = true;
      c->out.clear();
      break;
    }
    c->out.erase(0, static_cast<size_t>(n));
  }
  if (c->writeNotifier != nullptr) c->writeNotifier->setEnabled(false);
}

void ControlServer::Broken(Connection* c) {
  c->broken = true;
  if (c->readNotifier != nullptr) c->readNotifier->setEnabled(false);
  if (!c->handling) Destroy(c);
}

void ControlServer::Destroy(Connection* c) {
  DropNotifier(c->readNotifier);
  DropNotifier(c->writeNotifier);
  platform::CloseSocket(c->fd);
  m_connections.erase(c->id);
}

std::function<void()> ControlServer::PostponeAnswer() {
  if (m_handling == 0) return {};
  m_postponed = true;
  const uint64_t id = m_handling;
  std::weak_ptr<int> alive = m_alive;
  auto sent = std::make_shared<bool>(false);
  return [this, id, alive, sent] {
    if (*sent || alive.expired()) return;
    *sent = true;
    Answer(id, protocol::EncodeFrame(protocol::kAnswer, {}));
  };
}

void ControlServer::Answer(uint64_t id, const std::string& answer) {
  Connection* c = Find(id);
  if (c == nullptr) return;
  c->handling = false;
  if (answer.empty()) c->broken = true;
  if (!c->broken) {
    c->out += answer;
    Flush(c);
  }
  if (c->broken) return Destroy(c);
  Settle(c);
}

void ControlServer::SchedulePump() {
  if (m_pumpScheduled) return;
  m_pumpScheduled = true;
  QTimer::singleShot(0, &m_context, [this] { Pump(); });
}

std::string ControlServer::Handle(const protocol::Frame& frame, const Peer& peer) {
  if (frame.kind == protocol::kSetText) {
    m_handler.HandleText(
        QString::fromUtf8(frame.payload.data(), static_cast<qsizetype>(frame.payload.size())), peer);
    return protocol::EncodeFrame(protocol::kAnswer, {});
  }
  if (frame.payload.size() != 4) return {};  // a get-text message carries its capacity only
  const QByteArray text =
      CutCaption(m_handler.CaptionText(), protocol::ReadLe32(frame.payload.data())).toUtf8();
  return protocol::EncodeFrame(protocol::kText,
                               std::string_view(text.constData(), static_cast<size_t>(text.size())));
}

void ControlServer::Pump() {
  m_pumpScheduled = false;
  if (m_busy) return;  // called from a nested event loop: the running pump goes on after it
  struct BusyGuard {
    bool& busy;
    explicit BusyGuard(bool& b) : busy(b) { busy = true; }
    ~BusyGuard() { busy = false; }
  } guard(m_busy);

  while (m_holds == 0 && !m_queue.empty()) {
    Item item = std::move(m_queue.front());
    m_queue.pop_front();
    if (item.task) {
      item.task();
      continue;
    }
    Connection* c = Find(item.connection);
    if (c == nullptr) continue;
    c->queued = false;
    if (c->reader.Check() != protocol::FrameReader::Status::kComplete) {
      Settle(c);
      continue;
    }
    const protocol::Frame frame = c->reader.Take();
    const uint64_t id = c->id;
    c->handling = true;
    m_handling = frame.kind == protocol::kSetText ? id : 0;
    m_postponed = false;
    const std::string answer = Handle(frame, c->peer);
    m_handling = 0;
    // The connection waits for its postponed answer (Close() may have run meanwhile).
    if (!m_postponed) Answer(id, answer);
  }
}

}  // namespace plugin_host
