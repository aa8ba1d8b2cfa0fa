#include "platform/engine/binary_messenger.h"

#include "platform/engine/ui_poster.h"
#include "platform/runtime/uncaught_errors.h"

#include <atomic>

namespace engine {

void BinaryMessenger::send(const QString& channel, const QByteArray& message,
                           BinaryReply onReply) const {
  bus_->send(side_, channel, message, std::move(onReply));
}

BinaryMessenger::HandlerTicket BinaryMessenger::setMessageHandler(const QString& channel,
                                                                  BinaryMessageHandler handler) {
  return bus_->setHandler(side_, channel, std::move(handler));
}

void BinaryMessenger::removeMessageHandler(const QString& channel, HandlerTicket ticket) {
  bus_->removeHandler(side_, channel, ticket);
}

void BinaryMessenger::postToUi(std::function<void()> task) const {
  bus_->postToUi(std::move(task));
}

ChannelBus::ChannelBus(QObject* parent)
    : QObject(parent), poster_(std::make_shared<UiPoster>(this)) {}

ChannelBus::~ChannelBus() { poster_->detach(); }

void ChannelBus::postToUi(std::function<void()> task) const { poster_->post(std::move(task)); }

void ChannelBus::send(BinaryMessenger::Side from, const QString& channel, const QByteArray& message,
                      BinaryReply onReply) const {
  // The bus itself is only touched on the UI thread: the delivery runs there.
  auto* self = const_cast<ChannelBus*>(this);
  poster_->post([self, from, channel, message, onReply = std::move(onReply)]() mutable {
    self->deliver(from, channel, message, std::move(onReply));
  });
}

ChannelBus::Registrations& ChannelBus::registrationsOf(BinaryMessenger::Side side) {
  return side == BinaryMessenger::Side::Platform ? platformHandlers_ : appHandlers_;
}

BinaryMessenger::HandlerTicket ChannelBus::setHandler(BinaryMessenger::Side side,
                                                      const QString& channel,
                                                      BinaryMessageHandler handler) {
  Registrations& handlers = registrationsOf(side);
  if (!handler) {
    handlers.remove(channel);
    return 0;
  }
  const BinaryMessenger::HandlerTicket ticket = ++lastTicket_;
  handlers.insert(channel, Registration{std::move(handler), ticket});
  return ticket;
}

void ChannelBus::removeHandler(BinaryMessenger::Side side, const QString& channel,
                               BinaryMessenger::HandlerTicket ticket) {
  Registrations& handlers = registrationsOf(side);
  const auto found = handlers.constFind(channel);
  if (found != handlers.cend() && found->ticket == ticket) {
    handlers.erase(found);
  }
}

void ChannelBus::deliver(BinaryMessenger::Side from, const QString& channel,
                         const QByteArray& message, BinaryReply onReply) {
  const auto& receivers =
      from == BinaryMessenger::Side::Platform ? appHandlers_ : platformHandlers_;
  BinaryReply reply = onceOnUi(std::move(onReply));
  // A copy: the handler may replace or remove itself while it runs.
  const BinaryMessageHandler handler = receivers.value(channel).handler;
  if (!handler) {
    reply(std::nullopt);
    return;
  }
  try {
    handler(message, reply);
  } catch (...) {
    runtime::reportUncaughtError(runtime::ErrorOrigin::Dispatcher, std::current_exception());
  }
}

BinaryReply ChannelBus::onceOnUi(BinaryReply onReply) const {
  if (!onReply) {
    return [](std::optional<QByteArray>) {};
  }
  auto answered = std::make_shared<std::atomic_bool>(false);
  auto callback = std::make_shared<BinaryReply>(std::move(onReply));
  std::weak_ptr<UiPoster> poster = poster_;
  return [answered, callback, poster](std::optional<QByteArray> reply) {
    if (answered->exchange(true)) {
      return;
    }
    if (auto target = poster.lock()) {
      target->post([callback, reply = std::move(reply)]() mutable {
        try {
          (*callback)(std::move(reply));
        } catch (...) {
          runtime::reportUncaughtError(runtime::ErrorOrigin::Dispatcher, std::current_exception());
        }
      });
    }
  };
}

}  // namespace engine
