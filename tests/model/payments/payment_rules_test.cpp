#include "model/payments/payment_rules.h"
#include "model/country_item.h"
#include "model/enums/e_payment_method.h"
#include "model/enums/e_payment_purpose.h"
#include "model/model_services.h"
#include "model/payment_doc.h"
#include "model/payments/payment_rules_gate.h"
#include "model/tournament.h"
#include "model/user_item.h"
#include "observability/client_runtime_settings.h"
#include "tests/model/generated/registered_model.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace modeltest {
namespace {

using model::PaymentRules;
using model::PaymentRulesContext;

const QString kTournamentId = QStringLiteral("0b8e4c1e-6f5d-4a51-9c43-2d0f2c7b9a10");
const QString kOtherTournamentId = QStringLiteral("7d2c0b6e-3a41-4f5e-8b7d-1c9e2f4a6b58");
const QString kUserId = QStringLiteral("5f0c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c33");
const QString kOrganizerId = QStringLiteral("a3e1c7d9-2b4f-4c6a-9e8d-0f1b2c3d4e5f");
const QString kMainOrganizerId = QStringLiteral("c4d5e6f7-0a1b-4c2d-8e3f-4a5b6c7d8e9f");

PaymentRulesContext feeContext() {
  PaymentRulesContext context;
  context.method = QStringLiteral("phonepe");
  context.purpose = QStringLiteral("fee");
  context.country = QStringLiteral("IN");
  context.tournament = kTournamentId;
  context.user = kUserId;
  return context;
}

TEST(PaymentRules, ParsesOnlyRulesWithAMethod) {
  const std::vector<model::PaymentRule> rules = PaymentRules::parse(
      QStringLiteral(R"([{"method":"phonepe","on":true},{"method":"*","on":true},{"on":true},)"
                     R"( 7, "text", {"method":" "}, {"method":"tbank","on":"TRUE","reason":12}])"));
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].toString(), QStringLiteral("method=phonepe -> on"));
  EXPECT_TRUE(rules[1].on);
  EXPECT_EQ(rules[1].reason, QStringLiteral("12"));
  for (const char* text : {"", "   ", "{", R"({"method":"phonepe"})", "[[[[[[[[[[]]]]]]]]]]"}) {
    EXPECT_TRUE(PaymentRules::parse(QString::fromUtf8(text)).empty()) << text;
  }
}

TEST(PaymentRules, OnIsABooleanOrTheTextTrue) {
  const struct {
    const char* on;
    bool allowed;
  } cases[] = {{"true", true},      {"false", false}, {R"("TRUE")", true},
               {R"("yes")", false}, {"1", false},     {"null", false}};
  for (const auto& c : cases) {
    const QString text = QStringLiteral(R"([{"method":"phonepe","on":%1}])").arg(c.on);
    EXPECT_EQ(PaymentRules::decideJson(text, feeContext()).on, c.allowed) << c.on;
  }
  EXPECT_FALSE(PaymentRules::decideJson(R"([{"method":"phonepe"}])", feeContext()).on);
}

TEST(PaymentRules, SpecificityAndWeightsOfSelectors) {
  const struct {
    const char* rule;
    int specificity;
    int priority;
  } cases[] = {
      {R"({"method":"phonepe"})", 0, 0},
      {R"({"method":"phonepe","user":"u","purpose":"*","country":" "})", 1, 32},
      {R"({"method":"phonepe","tournament":"t"})", 1, 16},
      {R"({"method":"phonepe","organizer":"o","country":"IN"})", 2, 12},
      {R"({"method":"phonepe","purpose":"fee","platform":"web"})", 2, 3},
      {R"({"method":"phonepe","purpose":"a","country":"b","organizer":"c","tournament":"d",)"
       R"("platform":"e","user":"f"})",
       6, 63},
  };
  for (const auto& c : cases) {
    const auto rule =
        model::PaymentRule::fromJson(nlohmann::ordered_json::parse(std::string(c.rule)));
    EXPECT_EQ(rule.specificity(), c.specificity) << c.rule;
    EXPECT_EQ(rule.priority(), c.priority) << c.rule;
  }
}

TEST(PaymentRules, TheMostSpecificMatchingRuleWins) {
  const QString general = QStringLiteral(R"({"method":"phonepe","on":false,"reason":"closed"})");
  const QString india = QStringLiteral(R"({"method":"PhonePe","country":"in","on":true})");
  const struct {
    QString rules;
    std::optional<QString> country;
    bool on;
    std::optional<QString> reason;
  } cases[] = {
      {"[" + general + "]", QStringLiteral("IN"), false, QStringLiteral("closed")},
      {"[" + general + "," + india + "]", QStringLiteral("IN"), true, std::nullopt},
      {"[" + india + "," + general + "]", QStringLiteral("IN"), true, std::nullopt},
      {"[" + general + "," + india + "]", QStringLiteral("RU"), false, QStringLiteral("closed")},
      {"[" + general + "," + india + "]", std::nullopt, false, QStringLiteral("closed")},
      // Same selectors: the later rule decides.
      {R"([{"method":"phonepe","country":"IN","on":true},{"method":"phonepe","country":"IN"}])",
       QStringLiteral("IN"), false, std::nullopt},
      // Equal counts: the heavier selector (tournament 16 over country 4) wins.
      {QStringLiteral(R"([{"method":"phonepe","tournament":"%1","on":true},)"
                      R"({"method":"phonepe","country":"IN","on":false}])")
           .arg(kTournamentId),
       QStringLiteral("IN"), true, std::nullopt},
      // A platform selector never matches this application.
      {R"([{"method":"phonepe","platform":"android","on":false}])", QStringLiteral("IN"), true,
       std::nullopt},
      {R"([{"method":"tbank","on":false}])", QStringLiteral("IN"), true, std::nullopt},
  };
  for (const auto& c : cases) {
    PaymentRulesContext context = feeContext();
    context.country = c.country;
    const auto verdict = PaymentRules::decideJson(c.rules, context);
    EXPECT_EQ(verdict.on, c.on) << c.rules.toStdString();
    EXPECT_EQ(verdict.reason, c.reason) << c.rules.toStdString();
  }
  PaymentRulesContext unnamed = feeContext();
  unnamed.method.reset();
  EXPECT_TRUE(PaymentRules::decideJson("[" + general + "]", unnamed).on);
}

TEST(PaymentRules, TextFormNamesTheSetSelectors) {
  const auto rule = model::PaymentRule::fromJson(nlohmann::ordered_json::parse(
      R"({"user":"u1","method":"phonepe","country":"IN","purpose":"*","on":true})"));
  EXPECT_EQ(rule.toString(), QStringLiteral("method=phonepe country=IN user=u1 -> on"));
  EXPECT_EQ(model::PaymentRule{}.toString(), QStringLiteral("method=<none> -> off"));
}

class PaymentRulesGate : public RegisteredModel {
 protected:
  void SetUp() override {
    RegisteredModel::SetUp();
    country_ = cached<model::CountryItem>(QStringLiteral("11111111-2222-4333-8444-555555555555"));
    user_ = cached<model::UserItem>(kUserId);
    user_->setCountry(country_);
    tournament_ = cached<model::Tournament>(kTournamentId);
    tournament_->setUserId(kOrganizerId);
    services_.emplace(model::ModelServices{.currentUser = [this] { return user_; }});
  }

  template <class T>
  std::shared_ptr<T> cached(const QString& id) {
    auto record = std::make_shared<T>();
    record->setId(id);
    client().addItemToCache(record);
    return record;
  }

  std::shared_ptr<model::PaymentDoc> feeDocument() {
    auto document = std::make_shared<model::PaymentDoc>();
    document->setMethod(model::EPaymentMethod::phonePe());
    document->setPaymentPurpose(model::EPaymentPurpose::feeTournamentRegistration());
    document->setTournamentId(kTournamentId);
    return document;
  }

  static void setRules(const QString& rules) {
    observability::ClientRuntimeSettings::instance().replaceAll(
        {{QStringLiteral("payment.rules"), rules}});
  }

  std::shared_ptr<model::CountryItem> country_;
  std::shared_ptr<model::UserItem> user_;
  std::shared_ptr<model::Tournament> tournament_;
  std::optional<model::ModelServices::Scope> services_;
};

TEST_F(PaymentRulesGate, WithoutTheSettingEveryDocumentIsAllowed) {
  EXPECT_TRUE(model::PaymentRulesGate::forPaymentDoc(*feeDocument()).on);
  EXPECT_EQ(observability::ClientRuntimeSettings::instance().revision(), 0);
}

TEST_F(PaymentRulesGate, RefusesWithTheLocalisedFallbackAndAllowsTheMoreSpecificCountry) {
  setRules(QStringLiteral(R"([{"method":"phonepe","on":false,"reason":"   "}])"));
  auto verdict = model::PaymentRulesGate::forPaymentDoc(*feeDocument());
  EXPECT_FALSE(verdict.on);
  EXPECT_EQ(model::PaymentRulesGate::reasonText(verdict), QStringLiteral("Временно недоступно"));

  setRules(QStringLiteral(R"([{"method":"phonepe","on":false},)"
                          R"({"method":"phonepe","country":"IN","on":true}])"));
  EXPECT_EQ(observability::ClientRuntimeSettings::instance().revision(), 2);
  country_->setCountryCode2Letter(QStringLiteral(" in "));
  EXPECT_TRUE(model::PaymentRulesGate::forPaymentDoc(*feeDocument()).on);
  country_->setCountryCode2Letter(QStringLiteral("RU"));
  EXPECT_FALSE(model::PaymentRulesGate::forPaymentDoc(*feeDocument()).on);
}

TEST_F(PaymentRulesGate, TournamentOrganizerAndUserSelectors) {
  setRules(QStringLiteral(R"([{"method":"phonepe","tournament":"%1","on":false},)"
                          R"({"method":"phonepe","tournament":"%2","on":false}])")
               .arg(kOtherTournamentId, kTournamentId));
  const auto verdict = model::PaymentRulesGate::forPaymentDoc(*feeDocument());
  EXPECT_FALSE(verdict.on);
  ASSERT_TRUE(verdict.matched.has_value());
  EXPECT_EQ(verdict.matched->tournament, kTournamentId);

  // A document naming a tournament that is not cached is still judged by that tournament.
  auto uncached = feeDocument();
  uncached->setTournamentId(kOtherTournamentId);
  const auto other = model::PaymentRulesGate::forPaymentDoc(*uncached);
  EXPECT_FALSE(other.on);
  ASSERT_TRUE(other.matched.has_value());
  EXPECT_EQ(other.matched->tournament, kOtherTournamentId);

  // The main event's author stands for the organiser.
  auto mainEvent =
      cached<model::Tournament>(QStringLiteral("99999999-8888-4777-8666-555555555555"));
  mainEvent->setUserId(kMainOrganizerId);
  tournament_->setMainTournament(mainEvent);
  const auto context = model::PaymentRulesGate::contextFor(
      model::EPaymentMethod::other(), model::EPaymentPurpose::feeTournamentRegistration(),
      tournament_);
  EXPECT_EQ(context.method, QStringLiteral("tbank"));
  EXPECT_EQ(context.purpose, QStringLiteral("fee"));
  EXPECT_EQ(context.organizer, kMainOrganizerId);
  EXPECT_EQ(context.user, kUserId);
  EXPECT_EQ(context.platform, std::nullopt);

  // Without a user controller there is no user and no country: only general rules apply.
  services_.reset();
  const auto anonymous =
      model::PaymentRulesGate::contextFor(model::EPaymentMethod::phonePe(), nullptr, nullptr);
  EXPECT_EQ(anonymous.user, std::nullopt);
  EXPECT_EQ(anonymous.country, std::nullopt);
  EXPECT_EQ(anonymous.organizer, std::nullopt);
  EXPECT_EQ(anonymous.purpose, std::nullopt);
}

TEST(PaymentDocCurrency, SymbolsOfKnownUpperCaseCodes) {
  const struct {
    const char* code;
    const char* symbol;
  } cases[] = {{"INR", "₹"},   {"RUB", "₽"}, {"USD", "$"}, {"EUR", "€"},
               {"eur", "eur"}, {"GBP", "GBP"}, {"", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(model::PaymentDoc::getCurrencySymbolByCode(QString::fromUtf8(c.code)),
              QString::fromUtf8(c.symbol));
  }
}

}  // namespace
}  // namespace modeltest
