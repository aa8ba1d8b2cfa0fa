#pragma once

#include "platform/engine/engine_export.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace engine {

class UiPoster;

// The reply to a binary message; std::nullopt means nobody on the other side handles
// the channel. A reply may be given from any thread, once; later calls are ignored.
using BinaryReply = std::function<void(std::optional<QByteArray> reply)>;
using BinaryMessageHandler = std::function<void(const QByteArray& message, BinaryReply reply)>;

class ChannelBus;

// One side of the engine's message bus. The platform side (program and plug-ins) and the
// application side (`app`) each hold one; a message sent on one side reaches the handler
// that the other side registered under the same channel name.
class ZELVARO_ENGINE_EXPORT BinaryMessenger final {
 public:
  enum class Side { Platform, App };

  // Sends a message; callable from any thread. Delivery and the reply always happen
  // later on the UI thread, never inside this call.
  void send(const QString& channel, const QByteArray& message, BinaryReply onReply = {}) const;

  // Identifies one setting of a channel's handler; never 0.
  using HandlerTicket = quint64;

  // Sets or, with an empty handler, removes this side's handler of a channel. UI thread.
  // Returns the ticket of the handler set (0 when it was removed).
  HandlerTicket setMessageHandler(const QString& channel, BinaryMessageHandler handler);

  // Removes this side's handler of a channel only while it is still the one set with the
  // ticket: an object that set a handler removes its own, never one set after it. UI thread.
  void removeMessageHandler(const QString& channel, HandlerTicket ticket);

  // Runs a task later on the UI thread; callable from any thread.
  void postToUi(std::function<void()> task) const;

  [[nodiscard]] Side side() const { return side_; }

 private:
  friend class ChannelBus;
  BinaryMessenger(ChannelBus* bus, Side side) : bus_(bus), side_(side) {}

  ChannelBus* bus_;
  Side side_;
};

// Routes messages between the two sides on the UI thread. Owned by the engine.
class ZELVARO_ENGINE_EXPORT ChannelBus final : public QObject {
  Q_OBJECT

 public:
  explicit ChannelBus(QObject* parent = nullptr);
  ~ChannelBus() override;

  [[nodiscard]] BinaryMessenger* platformMessenger() { return &platform_; }
  [[nodiscard]] BinaryMessenger* appMessenger() { return &app_; }

  // Runs a task on the UI thread later; safe from any thread and after the bus is gone
  // (the task is then dropped). Used to hand results back from worker threads.
  void postToUi(std::function<void()> task) const;

 private:
  friend class BinaryMessenger;

  void send(BinaryMessenger::Side from, const QString& channel, const QByteArray& message,
            BinaryReply onReply) const;
  struct Registration {
    BinaryMessageHandler handler;
    BinaryMessenger::HandlerTicket ticket = 0;
  };
  using Registrations = QHash<QString, Registration>;

  [[nodiscard]] Registrations& registrationsOf(BinaryMessenger::Side side);
  BinaryMessenger::HandlerTicket setHandler(BinaryMessenger::Side side, const QString& channel,
                                            BinaryMessageHandler handler);
  void removeHandler(BinaryMessenger::Side side, const QString& channel,
                     BinaryMessenger::HandlerTicket ticket);
  void deliver(BinaryMessenger::Side from, const QString& channel, const QByteArray& message,
               BinaryReply onReply);
  [[nodiscard]] BinaryReply onceOnUi(BinaryReply onReply) const;

  std::shared_ptr<UiPoster> poster_;
  BinaryMessenger platform_{this, BinaryMessenger::Side::Platform};
  BinaryMessenger app_{this, BinaryMessenger::Side::App};
  Registrations platformHandlers_;
  Registrations appHandlers_;
  BinaryMessenger::HandlerTicket lastTicket_ = 0;
};

}  // namespace engine
