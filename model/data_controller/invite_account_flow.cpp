#include "model/data_controller/invite_account_flow.h"

#include "model/data_controller/pending_start_link.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"
#include "sync/outbox/account_outbox.h"

namespace model {

InviteAccountFlow::InviteAccountFlow(InviteAccountServices services, PendingStartLink& link)
    : services_(std::move(services)),
      link_(link),
      guard_([this] { return signInKey(); }, [this] { return readInviteAccountIdentity(); },
             [this](const InviteAccountIdentity& identity) { return askInviteAccount(identity); }) {
}

QString InviteAccountFlow::activationRefusedMessage() {
  return QStringLiteral("Open the invitation again and confirm the current account.");
}

QString InviteAccountFlow::signInKey() const {
  const QString token = services_.authorizationToken();
  return token.isEmpty() ? QString() : services_.scope() + QLatin1Char('|') + token;
}

QCoro::Task<std::optional<InviteAccountIdentity>> InviteAccountFlow::readInviteAccountIdentity() {
  if (!services_.signedIn()) {
    co_return std::nullopt;
  }
  const auto user = co_await services_.readSignedInUser();
  if (!user || user->id.trimmed().isEmpty()) {
    co_return std::nullopt;
  }
  inviteAccountUser_ = user;
  co_return InviteAccountIdentity::make(user->id, user->fullName, user->phone);
}

QCoro::Task<> InviteAccountFlow::leaveCurrentAccount() {
  // The account being left may have changes not yet delivered: they stay for its next
  // sign-in. When they cannot be kept, nothing is cleared.
  const QString previous = services_.currentUserId();
  if (!previous.isEmpty() && services_.outbox) {
    co_await services_.outbox->keepForNextSignIn(previous);
  }
  co_await services_.clearPreviousUserData();
}

QCoro::Task<InviteAccountChoice> InviteAccountFlow::askInviteAccount(
    InviteAccountIdentity identity) {
  if (!inviteAccountUser_ || inviteAccountUser_->id.trimmed().toLower() != identity.id) {
    co_return InviteAccountChoice::cancel;
  }
  const InviteAccountUser user = *inviteAccountUser_;
  if (services_.currentUserId().trimmed().toLower() != identity.id) {
    co_await leaveCurrentAccount();
    services_.selectCurrentUser(user);
  }
  auto dialog = services_.showConfirmation(identity);
  if (!dialog) {
    co_return InviteAccountChoice::cancel;
  }
  co_return co_await std::move(*dialog);
}

QCoro::Task<InviteAccountResult> InviteAccountFlow::confirmInviteAccount(QString linkId) {
  const InviteAccountResult result = co_await guard_.confirm(linkId);
  if (result == InviteAccountResult::accepted || result == InviteAccountResult::cancelled) {
    try {
      PendingInviteAccount::remove(*services_.store, services_.scope());
    } catch (const std::exception& error) {
      runtime::debugPrint(QStringLiteral("[invite] pending invitation not removed: ") +
                          QString::fromUtf8(error.what()));
      guard_.clear();
      co_return InviteAccountResult::unavailable;
    }
  }
  co_return result;
}

QCoro::Task<> InviteAccountFlow::changeInviteAccount(QString linkId) {
  guard_.clear();
  PendingInviteAccount::save(*services_.store, services_.scope(), linkId);
  link_.deepLinkMode = EDeepLinkMode::none;
  link_.getAccessObjectId.clear();
  co_await leaveCurrentAccount();
  co_await services_.signOutAndConnect();

  auto token = std::make_shared<int>(0);
  resumeToken_ = token;
  std::weak_ptr<int> registered = token;
  // Emptying the slots destroys the running action, so it works on copies of its captures.
  afterLoginAction = [this, registered] {
    InviteAccountFlow* self = this;
    if (registered.expired() || registered.lock() != self->resumeToken_) {
      return;
    }
    self->resumeToken_.reset();
    self->loginCancelAction = nullptr;
    self->afterLoginAction = nullptr;
    self->services_.loadProviderData();
  };
  loginCancelAction = [this, registered] {
    InviteAccountFlow* self = this;
    if (registered.expired() || registered.lock() != self->resumeToken_) {
      return;
    }
    self->resumeToken_.reset();
    self->afterLoginAction = nullptr;
    self->loginCancelAction = nullptr;
  };
  services_.goToLogin();
}

QCoro::Task<bool> InviteAccountFlow::restorePendingInviteAccount() {
  if (link_.deepLinkMode != EDeepLinkMode::none || !link_.getAccessObjectId.isEmpty() ||
      !services_.signedIn() || services_.currentUserId().isEmpty()) {
    co_return false;
  }
  try {
    const auto pending = PendingInviteAccount::read(*services_.store, services_.scope());
    if (!pending) {
      co_return false;
    }
    link_.getAccessObjectId = *pending;
    link_.deepLinkMode = EDeepLinkMode::getAccess;
    co_return true;
  } catch (...) {
    co_return false;
  }
}

QCoro::Task<bool> InviteAccountFlow::inviteActivationAllowed(QString linkId) {
  const auto handler = services_.accessLinkHandler();
  const QString id = linkId.trimmed().toLower();
  if (!handler || id.isEmpty() || handler->recordId.trimmed().toLower() != id) {
    co_return false;
  }
  if (!handler->openedSignedIn) {
    co_return handler->openedAnonymously;
  }
  if (!co_await guard_.permits(id)) {
    co_return false;
  }
  const auto accepted = guard_.acceptedAccountId();
  co_return accepted&& services_.currentUserId().trimmed().toLower() == *accepted;
}

QCoro::Task<QStringList> InviteAccountFlow::activateAccessLink(QString linkId) {
  if (!co_await inviteActivationAllowed(linkId)) {
    co_return QStringList{activationRefusedMessage()};
  }
  co_return co_await services_.activateAccessLinkCall(linkId);
}

QCoro::Task<QStringList> InviteAccountFlow::activateReusableAccessLink(QString linkId,
                                                                       QString derivedObjectId) {
  if (!co_await inviteActivationAllowed(linkId)) {
    co_return QStringList{activationRefusedMessage()};
  }
  co_return co_await services_.activateReusableAccessLinkCall(linkId, derivedObjectId);
}

}  // namespace model
