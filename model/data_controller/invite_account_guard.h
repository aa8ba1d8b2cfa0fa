#pragma once

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace preferences {
class PreferenceStore;
}

namespace model {

// Who is signed in, as the invitation dialog shows it.
struct InviteAccountIdentity final {
  QString id;  // trimmed, lower-cased
  QString name;
  QString maskedPhone;

  [[nodiscard]] static InviteAccountIdentity make(const QString& id, const QString& name,
                                                  const QString& phone);
  [[nodiscard]] bool operator==(const InviteAccountIdentity&) const = default;
};

// The phone's digits as "***-**-" and the last two, or "***-**-**" with fewer than two.
[[nodiscard]] QString maskInvitePhone(const QString& phone);

enum class InviteAccountChoice { accept, changeAccount, cancel };
enum class InviteAccountResult { accepted, cancelled, changeAccount, changed, unavailable };

// Makes sure an invitation link is used by the account the person confirmed. A check reads
// the signed-in account, asks the person, and remembers (link, account, sign-in key) only
// when nothing changed meanwhile: each check and each clear starts a new generation, so a
// check overtaken by a sign-out, a token change or a newer check ends as `changed`.
class InviteAccountGuard final {
 public:
  using SignInKey = std::function<QString()>;
  using ReadIdentity = std::function<QCoro::Task<std::optional<InviteAccountIdentity>>()>;
  using Ask = std::function<QCoro::Task<InviteAccountChoice>(const InviteAccountIdentity&)>;

  InviteAccountGuard(SignInKey signInKey, ReadIdentity readIdentity, Ask ask);

  [[nodiscard]] QCoro::Task<InviteAccountResult> confirm(QString linkId);
  // Only for the remembered link, the same sign-in key and a fresh read of the same account;
  // a refusal forgets what was remembered.
  [[nodiscard]] QCoro::Task<bool> permits(QString linkId);
  // Forgets the remembered link and invalidates running checks.
  void clear();

  // The account that accepted, while remembered.
  [[nodiscard]] std::optional<QString> acceptedAccountId() const;
  [[nodiscard]] std::uint64_t generation() const { return generation_; }

 private:
  struct Accepted {
    QString linkId;
    QString accountId;
    QString signInKey;
  };

  SignInKey signInKey_;
  ReadIdentity readIdentity_;
  Ask ask_;
  std::uint64_t generation_ = 0;
  std::optional<Accepted> accepted_;
};

// The invitation link remembered across an account switch, per scope (application and
// server), in the device preferences.
class InvalidInvitation final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PendingInviteAccount final {
 public:
  PendingInviteAccount() = delete;

  // "invite.account.pending." and the URL-encoded scope.
  [[nodiscard]] static QString key(const QString& scope);
  // Throws InvalidInvitation: "Invalid invitation" for an empty scope or a link id that is no
  // GUID, "Invitation not saved" when the store fails.
  static void save(preferences::PreferenceStore& store, const QString& scope,
                   const QString& linkId);
  // The stored link id when it is a GUID.
  [[nodiscard]] static std::optional<QString> read(const preferences::PreferenceStore& store,
                                                   const QString& scope);
  static void remove(preferences::PreferenceStore& store, const QString& scope);
};

// "<URL-encoded application name>|<server key>": the main server keeps one key whatever its
// current address, so a remembered invitation survives a switch between its addresses.
// Empty when there is no provider or no address.
[[nodiscard]] QString inviteApiScope(bool hasProvider, const QString& currentServerAddress,
                                     bool currentServerIsMain);

}  // namespace model
