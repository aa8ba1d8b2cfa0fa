#include "model/data_controller/invite_account_guard.h"

#include "model/data_controller/link_texts.h"
#include "platform/preferences/preference_store.h"

#include <QUrl>

namespace model {

QString maskInvitePhone(const QString& phone) {
  QString digits;
  for (const QChar c : phone) {
    if (c.isDigit()) {
      digits.append(c);
    }
  }
  return digits.size() < 2 ? QStringLiteral("***-**-**")
                           : QStringLiteral("***-**-") + digits.right(2);
}

InviteAccountIdentity InviteAccountIdentity::make(const QString& id, const QString& name,
                                                  const QString& phone) {
  return {id.trimmed().toLower(), name, maskInvitePhone(phone)};
}

InviteAccountGuard::InviteAccountGuard(SignInKey signInKey, ReadIdentity readIdentity, Ask ask)
    : signInKey_(std::move(signInKey)),
      readIdentity_(std::move(readIdentity)),
      ask_(std::move(ask)) {}

QCoro::Task<InviteAccountResult> InviteAccountGuard::confirm(QString linkId) {
  const QString link = linkId.trimmed().toLower();
  const QString key = signInKey_();
  const std::uint64_t generation = ++generation_;
  accepted_.reset();
  if (link.isEmpty() || key.isEmpty()) {
    co_return InviteAccountResult::unavailable;
  }
  const auto overtaken = [&] { return generation != generation_ || signInKey_() != key; };
  try {
    const auto identity = co_await readIdentity_();
    if (overtaken()) {
      co_return InviteAccountResult::changed;
    }
    if (!identity || identity->id.isEmpty()) {
      co_return InviteAccountResult::unavailable;
    }
    const InviteAccountChoice choice = co_await ask_(*identity);
    if (overtaken()) {
      co_return InviteAccountResult::changed;
    }
    if (choice == InviteAccountChoice::changeAccount) {
      co_return InviteAccountResult::changeAccount;
    }
    if (choice != InviteAccountChoice::accept) {
      co_return InviteAccountResult::cancelled;
    }
    const auto fresh = co_await readIdentity_();
    if (overtaken() || !fresh || fresh->id != identity->id) {
      co_return InviteAccountResult::changed;
    }
    accepted_ = Accepted{link, identity->id, key};
    co_return InviteAccountResult::accepted;
  } catch (...) {
    co_return InviteAccountResult::unavailable;
  }
}

QCoro::Task<bool> InviteAccountGuard::permits(QString linkId) {
  const QString link = linkId.trimmed().toLower();
  if (!accepted_ || link.isEmpty() || accepted_->linkId != link ||
      accepted_->signInKey != signInKey_()) {
    accepted_.reset();
    co_return false;
  }
  const Accepted remembered = *accepted_;
  const std::uint64_t generation = generation_;
  bool same = false;
  try {
    const auto fresh = co_await readIdentity_();
    same = fresh && fresh->id == remembered.accountId && generation == generation_ &&
           signInKey_() == remembered.signInKey;
  } catch (...) {
    same = false;
  }
  if (!same && generation == generation_) {
    accepted_.reset();
  }
  co_return same;
}

void InviteAccountGuard::clear() {
  ++generation_;
  accepted_.reset();
}

std::optional<QString> InviteAccountGuard::acceptedAccountId() const {
  return accepted_ ? std::optional<QString>(accepted_->accountId) : std::nullopt;
}

QString PendingInviteAccount::key(const QString& scope) {
  return QStringLiteral("invite.account.pending.") +
         QString::fromLatin1(QUrl::toPercentEncoding(scope));
}

void PendingInviteAccount::save(preferences::PreferenceStore& store, const QString& scope,
                                const QString& linkId) {
  const QString id = linkId.trimmed().toLower();
  if (scope.isEmpty() || !link_texts::isObjectGuid(id)) {
    throw InvalidInvitation("Invalid invitation");
  }
  try {
    store.setString(key(scope), id);
  } catch (const std::exception&) {
    throw InvalidInvitation("Invitation not saved");
  }
}

std::optional<QString> PendingInviteAccount::read(const preferences::PreferenceStore& store,
                                                  const QString& scope) {
  if (scope.isEmpty()) {
    return std::nullopt;
  }
  const auto stored = store.getString(key(scope));
  if (!stored || !link_texts::isObjectGuid(*stored)) {
    return std::nullopt;
  }
  return stored->toLower();
}

void PendingInviteAccount::remove(preferences::PreferenceStore& store, const QString& scope) {
  if (!scope.isEmpty()) {
    store.remove(key(scope));
  }
}

QString inviteApiScope(bool hasProvider, const QString& currentServerAddress,
                       bool currentServerIsMain) {
  const QString appName = hasProvider ? QStringLiteral("marnetto") : QString();
  const QString serverKey =
      currentServerIsMain ? QStringLiteral("zelvaro-main") : currentServerAddress.trimmed();
  if (appName.isEmpty() || serverKey.isEmpty()) {
    return {};
  }
  return QString::fromLatin1(QUrl::toPercentEncoding(appName)) + QLatin1Char('|') + serverKey;
}

}  // namespace model
