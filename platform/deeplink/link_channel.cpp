#include "platform/deeplink/link_channel.h"

#include "platform/deeplink/start_link.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

namespace deeplink {
namespace {

constexpr QByteArrayView kAccepted = "ok\n";

// Socket names may only hold a safe subset of characters on every platform.
QString safeUserName() {
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
  QString safe;
  for (const QChar c : user) {
    if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
        c == QLatin1Char('-')) {
      safe.append(c);
    }
    if (safe.size() >= 32) break;
  }
  return safe.isEmpty() ? QStringLiteral("user") : safe;
}

int instanceFromEnvironment() {
  bool ok = false;
  const int id = qEnvironmentVariable("ZELVARO_INSTANCE").trimmed().toInt(&ok);
  return ok && id >= 0 ? id : 0;
}

}  // namespace

LinkChannel::LinkChannel(QObject* parent) : QObject(parent) {}

LinkChannel::~LinkChannel() { close(); }

LinkChannel& LinkChannel::shared() {
  static auto* channel = new LinkChannel;
  return *channel;
}

QString LinkChannel::serverName(int instanceId) {
  return QStringLiteral("zelvaro-%1-%2").arg(safeUserName()).arg(instanceId);
}

bool LinkChannel::listen(const QString& name) {
  close();
  // A name still answered belongs to a running program; only a dead one's socket goes.
  QLocalSocket probe;
  probe.connectToServer(name);
  if (probe.waitForConnected(200)) {
    probe.abort();
    return false;
  }
  QLocalServer::removeServer(name);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name)) {
    delete server_;
    server_ = nullptr;
    return false;
  }
  connect(server_, &QLocalServer::newConnection, this, &LinkChannel::accept);
  return true;
}

bool LinkChannel::isListening() const { return server_ != nullptr && server_->isListening(); }

void LinkChannel::close() {
  if (server_ != nullptr) {
    server_->close();
    delete server_;
    server_ = nullptr;
  }
}

void LinkChannel::accept() {
  while (server_ != nullptr && server_->hasPendingConnections()) {
    QLocalSocket* socket = server_->nextPendingConnection();
    if (socket == nullptr) continue;
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    // A peer that says nothing useful in time is dropped.
    QTimer::singleShot(kDefaultWait, socket, [socket] { socket->abort(); });
  }
}

void LinkChannel::read(QLocalSocket* socket) {
  QByteArray buffer = socket->property("zelvaroBuffer").toByteArray();
  buffer += socket->read(kMaxLinkBytes + 2 - buffer.size());
  const qsizetype end = buffer.indexOf('\n');
  if (end < 0) {
    if (buffer.size() > kMaxLinkBytes) {
      socket->abort();  // too long to be a link
      return;
    }
    socket->setProperty("zelvaroBuffer", buffer);
    return;
  }
  socket->setProperty("zelvaroBuffer", QVariant());
  const auto link = parseLink(QString::fromUtf8(buffer.left(end)));
  if (!link) {
    socket->disconnectFromServer();
    return;
  }
  socket->write(kAccepted.data(), kAccepted.size());
  socket->flush();
  socket->disconnectFromServer();
  emit linkReceived(*link);
}

bool LinkChannel::handOver(const QString& name, const QUrl& link, std::chrono::milliseconds wait) {
  const QByteArray message = link.toString(QUrl::FullyEncoded).toUtf8();
  if (message.isEmpty() || message.size() > kMaxLinkBytes || message.contains('\n')) {
    return false;
  }
  const QDeadlineTimer deadline(wait);
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
    return false;
  }
  socket.write(message + '\n');
  if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
    return false;
  }
  QByteArray answer;
  while (answer.size() < kAccepted.size() && !deadline.hasExpired()) {
    if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
      break;
    }
    answer += socket.read(kAccepted.size() - answer.size());
  }
  socket.abort();
  return answer == kAccepted;
}

bool handOverStartLink(const QStringList& arguments, std::chrono::milliseconds wait) {
  const auto link = startLinkFromArguments(arguments);
  if (!link) return false;
  return LinkChannel::handOver(LinkChannel::serverName(instanceFromEnvironment()), *link, wait);
}

}  // namespace deeplink
