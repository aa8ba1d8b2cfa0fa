#include "model/payments/payment_rules_gate.h"

#include "model/country_item.h"
#include "model/enums/e_payment_method.h"
#include "model/enums/e_payment_purpose.h"
#include "model/enums/enum_localization.h"
#include "model/id_text.h"
#include "model/model_services.h"
#include "model/payment_doc.h"
#include "model/tournament.h"
#include "model/user_item.h"
#include "observability/client_runtime_settings.h"

namespace model {

namespace {

// The user controller's current user; none while it is not registered.
std::shared_ptr<UserItem> signedInUser() {
  const auto& source = ModelServices::current().currentUser;
  return source ? source() : nullptr;
}

}  // namespace

PaymentRulesVerdict PaymentRulesGate::check(const std::shared_ptr<const EPaymentMethod>& method,
                                            const std::shared_ptr<const EPaymentPurpose>& purpose,
                                            const std::shared_ptr<const Tournament>& tournament) {
  const std::optional<QString> setting =
      observability::ClientRuntimeSettings::instance().value(QStringLiteral("payment.rules"));
  if (!setting) return PaymentRulesVerdict::allow();
  return PaymentRules::decideJson(*setting, contextFor(method, purpose, tournament));
}

PaymentRulesVerdict PaymentRulesGate::forPaymentDoc(const PaymentDoc& document) {
  std::shared_ptr<const Tournament> tournament;
  if (holdsId(document.tournamentId())) {
    std::shared_ptr<Tournament> named = document.tournament();
    // Not in the cache: a rule for this tournament must still apply, so the context keeps
    // its id (its organiser stays unknown).
    if (!holdsId(named->id())) {
      named = std::make_shared<Tournament>();
      named->setId(idPart(document.tournamentId()));
    }
    tournament = named;
  }
  return check(document.method(), document.paymentPurpose(), tournament);
}

PaymentRulesContext PaymentRulesGate::contextFor(
    const std::shared_ptr<const EPaymentMethod>& method,
    const std::shared_ptr<const EPaymentPurpose>& purpose,
    const std::shared_ptr<const Tournament>& tournament) {
  PaymentRulesContext context;
  context.method = methodName(method);
  context.purpose = purposeName(purpose);
  context.country = countryName();
  context.organizer = organizerOf(tournament);
  context.tournament = tournament ? _idOrNull(tournament->id()) : std::nullopt;
  context.platform = platformName();
  context.user = currentUserId();
  return context;
}

QString PaymentRulesGate::reasonText(const PaymentRulesVerdict& verdict) {
  if (verdict.reason && !verdict.reason->trimmed().isEmpty()) return *verdict.reason;
  return enum_localization::nameOf({"Temporarily unavailable",
                                    "Tidak tersedia buat sementara waktu", "Временно недоступно",
                                    "ไม่สามารถใช้งานได้ชั่วคราว"});
}

std::optional<QString> PaymentRulesGate::methodName(
    const std::shared_ptr<const EPaymentMethod>& method) {
  if (!method) return std::nullopt;
  if (method->is(EPaymentMethod::Code::phonePe)) return QStringLiteral("phonepe");
  if (method->is(EPaymentMethod::Code::other)) return QStringLiteral("tbank");
  return std::nullopt;
}

std::optional<QString> PaymentRulesGate::purposeName(
    const std::shared_ptr<const EPaymentPurpose>& purpose) {
  if (purpose && purpose->is(EPaymentPurpose::Code::feeTournamentRegistration)) {
    return QStringLiteral("fee");
  }
  return std::nullopt;
}

std::optional<QString> PaymentRulesGate::countryName() {
  const std::shared_ptr<UserItem> user = signedInUser();
  if (!user || !holdsId(user->countryId())) return std::nullopt;
  const std::shared_ptr<CountryItem> country = user->country();
  if (!country) return std::nullopt;
  const QString code = country->countryCode2Letter().trimmed().toUpper();
  if (code.isEmpty()) return std::nullopt;
  return code;
}

std::optional<QString> PaymentRulesGate::organizerOf(
    const std::shared_ptr<const Tournament>& tournament) {
  if (!tournament || !holdsId(tournament->id())) return std::nullopt;
  QString organizer = tournament->userId();
  if (holdsId(tournament->mainTournamentId())) {
    const std::shared_ptr<Tournament> mainEvent = tournament->mainTournament();
    if (mainEvent && holdsId(mainEvent->id()) && holdsId(mainEvent->userId())) {
      organizer = mainEvent->userId();
    }
  }
  return _idOrNull(organizer);
}

std::optional<QString> PaymentRulesGate::currentUserId() {
  const std::shared_ptr<UserItem> user = signedInUser();
  return user ? _idOrNull(user->id()) : std::nullopt;
}

std::optional<QString> PaymentRulesGate::_idOrNull(const QString& id) {
  if (!holdsId(id)) return std::nullopt;
  return id;
}

}  // namespace model
