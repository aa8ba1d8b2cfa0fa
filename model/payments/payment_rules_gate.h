#pragma once

#include "model/payments/payment_rules.h"

#include <QString>

#include <memory>
#include <optional>

namespace model {

class EPaymentMethod;
class EPaymentPurpose;
class PaymentDoc;
class Tournament;

// Asks the server's payment rules whether a payment may be made: builds the payment's
// context from the method, the purpose, the tournament and the signed-in user.
class PaymentRulesGate final {
 public:
  PaymentRulesGate() = delete;

  // Allowed when the server sent no "payment.rules".
  [[nodiscard]] static PaymentRulesVerdict check(
      const std::shared_ptr<const EPaymentMethod>& method,
      const std::shared_ptr<const EPaymentPurpose>& purpose,
      const std::shared_ptr<const Tournament>& tournament = nullptr);
  // The document's method and purpose, with its tournament when one is named.
  [[nodiscard]] static PaymentRulesVerdict forPaymentDoc(const PaymentDoc& document);
  [[nodiscard]] static PaymentRulesContext contextFor(
      const std::shared_ptr<const EPaymentMethod>& method,
      const std::shared_ptr<const EPaymentPurpose>& purpose,
      const std::shared_ptr<const Tournament>& tournament);
  // The verdict's reason, else the localised "Temporarily unavailable".
  [[nodiscard]] static QString reasonText(const PaymentRulesVerdict& verdict);

  // "phonepe" for PhonePe, "tbank" for the other method; none for anything else.
  [[nodiscard]] static std::optional<QString> methodName(
      const std::shared_ptr<const EPaymentMethod>& method);
  // "fee" for the tournament entry fee; none for anything else.
  [[nodiscard]] static std::optional<QString> purposeName(
      const std::shared_ptr<const EPaymentPurpose>& purpose);
  // The two-letter country code of the signed-in user, upper case.
  [[nodiscard]] static std::optional<QString> countryName();
  // The author of the tournament, or of its main event when that names one.
  [[nodiscard]] static std::optional<QString> organizerOf(
      const std::shared_ptr<const Tournament>& tournament);
  [[nodiscard]] static std::optional<QString> currentUserId();
  // This desktop application names no platform.
  [[nodiscard]] static std::optional<QString> platformName() { return std::nullopt; }
  [[nodiscard]] static std::optional<QString> _idOrNull(const QString& id);
};

}  // namespace model
