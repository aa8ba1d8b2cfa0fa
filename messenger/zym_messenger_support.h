#pragma once

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace messenger {

// The messages of one room, as far as a support request needs them.
class MessagesController {
 public:
  virtual ~MessagesController() = default;
  // Loads the room's message state.
  [[nodiscard]] virtual QCoro::Task<> init() = 0;
  // Sends a text message (optimistically, with the outbox behind it).
  [[nodiscard]] virtual QCoro::Task<> sendMessage(QString text) = 0;
  // Stops the controller once.
  [[nodiscard]] virtual QCoro::Task<> dispose() = 0;
  // Told every error the controller reports on its own.
  std::function<void(const QString& error)> onError;
};

// What the support chat needs of the embedded messenger: starting it (MessengerService), its
// interface language, the user's support room (ZymMessengerRooms), a room's messages and the
// chat screen (ZymMessenger). The messenger core provides it and installs it with
// SupportService::install; without one, opening a support room fails.
class SupportMessenger {
 public:
  virtual ~SupportMessenger() = default;
  // Starts the messenger once; fails when it cannot start.
  [[nodiscard]] virtual QCoro::Task<> ensureInitialized() = 0;
  // The language code of the messenger's locale.
  [[nodiscard]] virtual QString currentLanguageCode() const = 0;
  [[nodiscard]] virtual QCoro::Task<> setUiLocale(QString languageCode) = 0;
  // The id of the user's support room of this product, opened or created on the server.
  [[nodiscard]] virtual QCoro::Task<std::int64_t> openSupportChat() = 0;
  [[nodiscard]] virtual std::unique_ptr<MessagesController> messagesControllerFor(
      std::int64_t roomId) = 0;
  // Shows the room's chat screen; completes when the user closes it.
  [[nodiscard]] virtual QCoro::Task<> openRoom(std::int64_t roomId) = 0;
};

}  // namespace messenger
