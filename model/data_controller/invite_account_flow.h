#pragma once

#include "model/data_controller/invite_account_guard.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace preferences {
class PreferenceStore;
}
namespace offline_sync {
class AccountOutbox;
}

namespace model {

struct PendingStartLink;

// The signed-in user as the server answered it (one record, read detached).
struct InviteAccountUser final {
  QString id;
  QString fullName;
  QString phone;
};

// How the link handler opened the current access-granting link.
struct AccessLinkHandlerState final {
  QString recordId;
  bool openedSignedIn = false;
  bool openedAnonymously = false;
};

// What the invitation flow reaches of the rest of the application; the central controller
// wires each member.
struct InviteAccountServices {
  std::shared_ptr<preferences::PreferenceStore> store;
  // The invitation scope of the current server (see inviteApiScope).
  std::function<QString()> scope;
  // The provider's authorization token; empty when there is none.
  std::function<QString()> authorizationToken;
  // A provider exists and its sign-in is not anonymous.
  std::function<bool()> signedIn;
  // The signed-in user from the server (count 1, detached, no references, no repeats); none
  // unless exactly one non-empty record came back.
  std::function<QCoro::Task<std::optional<InviteAccountUser>>()> readSignedInUser;
  // The user controller's current user id (empty when none).
  std::function<QString()> currentUserId;
  // Makes the account read by the last identity check the current user of the controllers.
  std::function<void(const InviteAccountUser& user)> selectCurrentUser;
  // The confirmation dialog; none when no mounted navigation context exists.
  std::function<std::optional<QCoro::Task<InviteAccountChoice>>(const InviteAccountIdentity&)>
      showConfirmation;
  // Keeps the undelivered changes of the account being left for its next sign-in.
  offline_sync::AccountOutbox* outbox = nullptr;
  // Clears the previous user's local data (the outbox already set aside).
  std::function<QCoro::Task<>()> clearPreviousUserData;
  // Signs out (anonymous again) and connects.
  std::function<QCoro::Task<>()> signOutAndConnect;
  std::function<void()> goToLogin;
  // Chooses the first screen again after a new sign-in (the provider data load).
  std::function<void()> loadProviderData;
  // The link handler's current link; none when the handler is not registered.
  std::function<std::optional<AccessLinkHandlerState>()> accessLinkHandler;
  // The named server functions ActivateAccessLink and ActivateReusableAccessLink.
  std::function<QCoro::Task<QStringList>(const QString& accessLinkId)> activateAccessLinkCall;
  std::function<QCoro::Task<QStringList>(const QString& accessLinkId,
                                         const QString& derivedObjectId)>
      activateReusableAccessLinkCall;
};

// The central controller's part of invitation links: the guard fed with the signed-in
// identity, confirming, switching account with the invitation kept across the sign-out,
// restoring it after the next sign-in, and the check right before activation.
class InviteAccountFlow final {
 public:
  InviteAccountFlow(InviteAccountServices services, PendingStartLink& link);

  [[nodiscard]] InviteAccountGuard& inviteAccountGuard() { return guard_; }

  [[nodiscard]] QCoro::Task<InviteAccountResult> confirmInviteAccount(QString linkId);
  // Throws InvalidInvitation (and whatever keeping the outbox throws) before signing out.
  [[nodiscard]] QCoro::Task<> changeInviteAccount(QString linkId);
  [[nodiscard]] QCoro::Task<bool> restorePendingInviteAccount();
  [[nodiscard]] QCoro::Task<bool> inviteActivationAllowed(QString linkId);
  [[nodiscard]] QCoro::Task<QStringList> activateAccessLink(QString linkId);
  [[nodiscard]] QCoro::Task<QStringList> activateReusableAccessLink(QString linkId,
                                                                    QString derivedObjectId);

  // Run by the sign-in page after a sign-in, and when it is left without one.
  std::function<void()> afterLoginAction;
  std::function<void()> loginCancelAction;

  [[nodiscard]] static QString activationRefusedMessage();

 private:
  [[nodiscard]] QString signInKey() const;
  [[nodiscard]] QCoro::Task<std::optional<InviteAccountIdentity>> readInviteAccountIdentity();
  [[nodiscard]] QCoro::Task<InviteAccountChoice> askInviteAccount(InviteAccountIdentity identity);
  [[nodiscard]] QCoro::Task<> leaveCurrentAccount();

  InviteAccountServices services_;
  PendingStartLink& link_;
  std::optional<InviteAccountUser> inviteAccountUser_;
  InviteAccountGuard guard_;
  // Identifies the latest registered continuation of an account switch.
  std::shared_ptr<int> resumeToken_;
};

}  // namespace model
