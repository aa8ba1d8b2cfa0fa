#pragma once

#include "model/support/connect_chat_contract.h"
#include "model/support/support_object.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace messenger {
class SupportMessenger;
}
namespace zym {
class ZymDataProvider;
}

namespace model {

// What support needs of the session; the central controller installs it. Absent parts give
// the neutral answer: no provider, no user.
struct SupportSessionSource final {
  // The central controller's provider; none while the controller is not registered.
  std::function<std::shared_ptr<zym::ZymDataProvider>()> provider;
  // The signed-in user's id; none while the user controller is not registered.
  std::function<std::optional<QString>()> currentUserId;
};
void setSupportSessionSource(SupportSessionSource source);

// A snapshot of the signed-in session, so that a long opening notices when the user, the
// server or the token changed underneath it.
class SupportChatSession final {
 public:
  // None unless support is available and a signed-in (not anonymous) session exists.
  [[nodiscard]] static std::optional<SupportChatSession> capture();
  [[nodiscard]] bool isCurrent() const;

 private:
  std::shared_ptr<zym::ZymDataProvider> provider_;
  QString userId_;
  QString serverAddress_;
  std::vector<std::pair<QString, QString>> headers_;
};

// What the opening needs of the calling screen and the common dialogs.
struct SupportScreen final {
  std::function<bool()> mounted;
  std::function<void()> showProgress;
  std::function<void()> hideProgress;
  std::function<void(const QString& message)> showMessage;
};

// Opening support rooms, one at a time, optionally sending a draft as the first message.
class SupportService final {
 public:
  // The messenger face the rooms are opened through (none removes it).
  static void install(std::shared_ptr<messenger::SupportMessenger> messenger);

  // The messenger settings controller is registered and says the messenger is available.
  [[nodiscard]] static bool isAvailable();

  // Opens the product's own support room. True when the room was opened (also when all was
  // done but the screen is gone); false when not available, superseded or failed.
  [[nodiscard]] static QCoro::Task<bool> open(SupportScreen screen,
                                              std::shared_ptr<SupportRequestDraft> draft = nullptr,
                                              std::function<bool()> isCurrent = nullptr);
  // Opens a room the connect-chat client resolved: only a readable room with a revision,
  // and a writable one when a non-empty draft is to be sent.
  [[nodiscard]] static QCoro::Task<bool> openReady(SupportScreen screen, ConnectChatReady ready,
                                                   std::shared_ptr<SupportRequestDraft> draft,
                                                   std::function<bool()> isCurrent);

  // The localised text of a failed opening.
  [[nodiscard]] static QString unavailableText();

 private:
  [[nodiscard]] static QCoro::Task<bool> openRoom(SupportScreen screen,
                                                  std::optional<std::int64_t> roomId,
                                                  std::shared_ptr<SupportRequestDraft> draft,
                                                  std::function<bool()> isCurrent);
  [[nodiscard]] static QCoro::Task<> _sendFirstMessage(std::int64_t roomId,
                                                       std::shared_ptr<SupportRequestDraft> draft,
                                                       std::function<bool()> isCurrent);
};

}  // namespace model
