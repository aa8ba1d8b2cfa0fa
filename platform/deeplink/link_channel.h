#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>

class QLocalServer;
class QLocalSocket;

namespace deeplink {

// One running program per instance: the first listens, a later start of the same instance
// hands its link over and exits. UI thread only.
class LinkChannel final : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kDefaultWait{2000};

  explicit LinkChannel(QObject* parent = nullptr);
  ~LinkChannel() override;

  // The channel of this process.
  [[nodiscard]] static LinkChannel& shared();

  // The socket name of an instance of this user: "zelvaro-<user>-<instance>".
  [[nodiscard]] static QString serverName(int instanceId);

  // Starts listening under `name`; a stale socket left by a crashed program is removed
  // first. False when another program holds the name or the socket cannot be made.
  bool listen(const QString& name);
  [[nodiscard]] bool isListening() const;
  void close();

  // Sends `link` to the program listening under `name` and waits at most `wait` for it to
  // accept. True only when it accepted.
  [[nodiscard]] static bool handOver(const QString& name, const QUrl& link,
                                     std::chrono::milliseconds wait = kDefaultWait);

 signals:
  // A link handed over by a later start.
  void linkReceived(const QUrl& link);

 private:
  void accept();
  void read(QLocalSocket* socket);

  QLocalServer* server_ = nullptr;
};

// The program-level hand-over: when the arguments carry a start link and a program of the
// same instance (ZELVARO_INSTANCE, else 0) is running, hands the link to it. True when it was
// handed over and this start should end.
[[nodiscard]] bool handOverStartLink(const QStringList& arguments,
                                     std::chrono::milliseconds wait = LinkChannel::kDefaultWait);

}  // namespace deeplink
