#pragma once

// Which payment methods may be used: a list of rules the server hands out as the runtime
// setting "payment.rules" (a JSON array of objects). The most specific matching rule wins.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>
#include <vector>

namespace model {

// The payment being asked about; each value is a name or an id, none when unknown.
struct PaymentRulesContext {
  std::optional<QString> method;
  std::optional<QString> purpose;
  std::optional<QString> country;
  std::optional<QString> organizer;
  std::optional<QString> tournament;
  std::optional<QString> platform;
  std::optional<QString> user;
};

// A rule's selectors are the values of a payment it applies to (none: any value).
struct PaymentRule : PaymentRulesContext {
  bool on = false;
  std::optional<QString> reason;

  // "on" is a JSON boolean or a text reading "true" (any case); missing or anything else
  // refuses. The other keys give the text of their values.
  [[nodiscard]] static PaymentRule fromJson(const nlohmann::ordered_json& object);

  [[nodiscard]] bool matches(const PaymentRulesContext& context) const;
  // How many selectors are set (0..6).
  [[nodiscard]] int specificity() const;
  // The weights of the set selectors: user 32, tournament 16, organizer 8, country 4,
  // purpose 2, platform 1.
  [[nodiscard]] int priority() const;
  // "method=phonepe country=IN -> on".
  [[nodiscard]] QString toString() const;
};

struct PaymentRulesVerdict {
  bool on = true;
  std::optional<QString> reason;
  std::optional<PaymentRule> matched;

  // Allowed, with no reason and no rule.
  [[nodiscard]] static PaymentRulesVerdict allow() { return {}; }
};

class PaymentRules final {
 public:
  PaymentRules() = delete;

  // The usable rules of a setting's text: objects of a JSON array with a set method. A blank
  // or unreadable text, or one that is not an array, gives none.
  [[nodiscard]] static std::vector<PaymentRule> parse(const QString& text);
  [[nodiscard]] static PaymentRulesVerdict decide(const std::vector<PaymentRule>& rules,
                                                  const PaymentRulesContext& context);
  [[nodiscard]] static PaymentRulesVerdict decideJson(const QString& text,
                                                      const PaymentRulesContext& context) {
    return decide(parse(text), context);
  }
};

}  // namespace model
