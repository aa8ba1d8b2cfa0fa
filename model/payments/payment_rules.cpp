#include "model/payments/payment_rules.h"

#include "platform/runtime/bounded_json.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace model {

namespace {

// The setting is a flat list of small objects; anything larger or deeper is not a rule list.
constexpr qsizetype kMaxRulesText = 1024 * 1024;
constexpr int kMaxRulesDepth = 8;

bool isBlank(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

// A selector restricts only when it names something other than "*".
bool isSet(const std::optional<QString>& selector) {
  return !isBlank(selector) && selector->trimmed() != QStringLiteral("*");
}

bool sameText(const std::optional<QString>& a, const std::optional<QString>& b) {
  if (isBlank(a) || isBlank(b)) return false;
  return a->trimmed().toLower() == b->trimmed().toLower();
}

bool selectorMatches(const std::optional<QString>& selector, const std::optional<QString>& value) {
  if (!isSet(selector)) return true;
  return !isBlank(value) && sameText(selector, value);
}

std::optional<QString> textOf(const nlohmann::ordered_json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (found->is_string()) return QString::fromStdString(found->get<std::string>());
  return QString::fromStdString(found->dump());
}

// The selectors in the order of the text form, with their weights.
struct Selector {
  const char* name;
  std::optional<QString> PaymentRule::*rule;
  std::optional<QString> PaymentRulesContext::*context;
  int weight;
};

constexpr std::array<Selector, 6> kSelectors{{
    {"purpose", &PaymentRule::purpose, &PaymentRulesContext::purpose, 2},
    {"country", &PaymentRule::country, &PaymentRulesContext::country, 4},
    {"organizer", &PaymentRule::organizer, &PaymentRulesContext::organizer, 8},
    {"tournament", &PaymentRule::tournament, &PaymentRulesContext::tournament, 16},
    {"platform", &PaymentRule::platform, &PaymentRulesContext::platform, 1},
    {"user", &PaymentRule::user, &PaymentRulesContext::user, 32},
}};

}  // namespace

PaymentRule PaymentRule::fromJson(const nlohmann::ordered_json& object) {
  PaymentRule rule;
  rule.method = textOf(object, "method");
  rule.purpose = textOf(object, "purpose");
  rule.country = textOf(object, "country");
  rule.organizer = textOf(object, "organizer");
  rule.tournament = textOf(object, "tournament");
  rule.platform = textOf(object, "platform");
  rule.user = textOf(object, "user");
  rule.reason = textOf(object, "reason");
  const auto on = object.find("on");
  if (on != object.end()) {
    if (on->is_boolean()) {
      rule.on = on->get<bool>();
    } else {
      const std::optional<QString> text = textOf(object, "on");
      rule.on = text && text->toLower() == QStringLiteral("true");
    }
  }
  return rule;
}

bool PaymentRule::matches(const PaymentRulesContext& context) const {
  if (!sameText(method, context.method)) return false;
  for (const Selector& selector : kSelectors) {
    if (!selectorMatches(this->*selector.rule, context.*selector.context)) return false;
  }
  return true;
}

int PaymentRule::specificity() const {
  int count = 0;
  for (const Selector& selector : kSelectors) {
    if (isSet(this->*selector.rule)) ++count;
  }
  return count;
}

int PaymentRule::priority() const {
  int sum = 0;
  for (const Selector& selector : kSelectors) {
    if (isSet(this->*selector.rule)) sum += selector.weight;
  }
  return sum;
}

QString PaymentRule::toString() const {
  QString text = QStringLiteral("method=") + method.value_or(QStringLiteral("<none>"));
  for (const Selector& selector : kSelectors) {
    const std::optional<QString>& value = this->*selector.rule;
    if (!isSet(value)) continue;
    text += QLatin1Char(' ') + QLatin1String(selector.name) + QLatin1Char('=') + *value;
  }
  return text + QStringLiteral(" -> ") + (on ? QStringLiteral("on") : QStringLiteral("off"));
}

std::vector<PaymentRule> PaymentRules::parse(const QString& text) {
  if (text.trimmed().isEmpty() || text.size() > kMaxRulesText) return {};
  nlohmann::ordered_json json;
  try {
    json = runtime::parseBoundedJson(text.toStdString(), kMaxRulesDepth);
  } catch (const nlohmann::json::exception&) {
    return {};
  }
  if (!json.is_array()) return {};
  std::vector<PaymentRule> rules;
  for (const auto& element : json) {
    if (!element.is_object()) continue;
    PaymentRule rule = PaymentRule::fromJson(element);
    if (isSet(rule.method)) rules.push_back(std::move(rule));
  }
  return rules;
}

PaymentRulesVerdict PaymentRules::decide(const std::vector<PaymentRule>& rules,
                                         const PaymentRulesContext& context) {
  if (rules.empty() || !isSet(context.method)) return PaymentRulesVerdict::allow();
  const PaymentRule* best = nullptr;
  for (const PaymentRule& rule : rules) {
    if (!rule.matches(context)) continue;
    // Most specific first, then the heaviest selectors; a later rule wins a tie.
    if (best == nullptr || rule.specificity() > best->specificity() ||
        (rule.specificity() == best->specificity() && rule.priority() >= best->priority())) {
      best = &rule;
    }
  }
  if (best == nullptr) return PaymentRulesVerdict::allow();
  PaymentRulesVerdict verdict;
  verdict.on = best->on;
  if (!isBlank(best->reason)) verdict.reason = best->reason->trimmed();
  verdict.matched = *best;
  return verdict;
}

}  // namespace model
