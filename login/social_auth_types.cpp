#include "login/social_auth_types.h"

#include "l10n/app_language.h"
#include "login/social_login_settings.h"
#include "login/social_pkce.h"

#include <QUrl>

namespace login {
namespace {

constexpr int kStateLength = 32;
constexpr int kVerifierLength = 64;  // RFC 7636 allows 43 to 128

const QColor kBlack(0xFF000000u);
const QColor kWhite(0xFFFFFFFFu);

}  // namespace

SocialAuthType::~SocialAuthType() = default;

nlohmann::ordered_json SocialAuthType::requestParams() {
  zym::ZymLoginModel model;
  model.registerUser = false;
  return model.toJson();
}

nlohmann::ordered_json SocialAuthType::getVerifyParams(const ZymSocialLoginResponse& response) {
  return response.toJson();
}

QCoro::Task<std::optional<ZymSocialLoginResponse>> SocialAuthType::performNativeAuth(
    QWidget*, std::shared_ptr<zym::ZymDataProvider>) {
  co_return std::nullopt;
}

bool SocialAuthType::acceptsSignInAddress(const QString& address) const {
  return address.startsWith(QLatin1String("https://"));
}

nlohmann::ordered_json PkceBrowserAuth::requestParams() {
  const SocialRandomIndex next =
      randomIndex_ ? SocialRandomIndex(randomIndex_) : secureRandomIndex();
  state_ = socialRandomText(kStateLength, next);
  codeVerifier_ = socialRandomText(kVerifierLength, next);
  nlohmann::ordered_json payload = nlohmann::ordered_json::object();
  payload["flow"] = "confidential";
  payload["scope"] = scope().toStdString();
  payload["code_verifier"] = codeVerifier_->toStdString();
  payload["code_challenge"] = codeChallengeS256(*codeVerifier_).toStdString();
  const QString client = clientId();
  if (!client.isEmpty()) payload["client_id"] = client.toStdString();
  ZymSocialLoginResponse body;
  body.state = *state_;
  body.loginType = loginType();
  body.payload = std::move(payload);
  return body.toJson();
}

nlohmann::ordered_json PkceBrowserAuth::getVerifyParams(const ZymSocialLoginResponse& response) {
  nlohmann::ordered_json payload = nlohmann::ordered_json::object();
  if (response.payload && response.payload->is_object()) {
    for (const auto& [name, value] : response.payload->items()) payload[name] = value;
  }
  if (response.state.isEmpty() && state_) payload["state"] = state_->toStdString();
  if (!response.deviceId.isEmpty()) payload["device_id"] = response.deviceId.toStdString();
  if (codeVerifier_) payload["code_verifier"] = codeVerifier_->toStdString();
  ZymSocialLoginResponse body;
  body.state = !response.state.isEmpty() ? response.state : state_.value_or(QString());
  body.code = response.code;
  body.deviceId = response.deviceId;
  body.loginType = response.loginType.isEmpty() ? loginType() : response.loginType;
  body.payload = std::move(payload);
  return body.toJson();
}

bool PkceBrowserAuth::isConfigured() const {
  return !clientId().isEmpty() && authOrigin().isValid() && !authOrigin().isEmpty();
}

bool PkceBrowserAuth::acceptsSignInAddress(const QString& address) const {
  return sameHttpsOrigin(QUrl(address, QUrl::StrictMode), authOrigin());
}

QString VkIdDefaultAuth::clientId() const { return socialSetting(social_settings::kVkClientId); }
QUrl VkIdDefaultAuth::authOrigin() const { return socialHttpsSetting(social_settings::kVkAuthUrl); }

QString VkIdAuth::socialName() const { return l10n::AppLanguage::current().social_login_vk_name(); }

SocialButtonLook VkIdAuth::buttonLook() const {
  return {l10n::AppLanguage::current().social_login_vk(), QColor(0xFF0077FFu), kBlack, 600,
          QStringLiteral("VK logo")};
}

QString GoogleAuth::clientId() const { return socialSetting(social_settings::kGoogleClientId); }
QUrl GoogleAuth::authOrigin() const { return socialHttpsSetting(social_settings::kGoogleAuthUrl); }

SocialButtonLook GoogleAuth::buttonLook() const {
  return {l10n::AppLanguage::current().social_login_google(), kBlack, kWhite, 500,
          QStringLiteral("Google logo")};
}

bool TelegramDefaultAuth::isConfigured() const {
  return !socialSetting(social_settings::kTelegramBotId).isEmpty() &&
         !socialSetting(social_settings::kTelegramOrigin).isEmpty() &&
         socialHttpsSetting(social_settings::kTelegramAuthUrl).isValid() &&
         !socialHttpsSetting(social_settings::kTelegramAuthUrl).isEmpty();
}

SocialButtonLook TelegramAuth::buttonLook() const {
  return {l10n::AppLanguage::current().social_login_telegram(), kBlack, kWhite, 500,
          QStringLiteral("Telegram logo")};
}

bool MaxDefaultAuth::isConfigured() const {
  return !socialSetting(social_settings::kMaxBotName).isEmpty() &&
         !socialSetting(social_settings::kMaxBotId).isEmpty() &&
         !socialHttpsSetting(social_settings::kMaxWebUrl).isEmpty();
}

SocialButtonLook MaxAuth::buttonLook() const {
  return {l10n::AppLanguage::current().social_login_max(), kBlack, kWhite, 500,
          QStringLiteral("MAX logo")};
}

AnalyticsTrackedAuth::AnalyticsTrackedAuth(std::shared_ptr<SocialAuthType> wrapped,
                                           std::optional<QString> method)
    : wrapped_(std::move(wrapped)), method_(std::move(method)) {}

QCoro::Task<std::optional<ZymSocialLoginResponse>> AnalyticsTrackedAuth::performNativeAuth(
    QWidget* context, std::shared_ptr<zym::ZymDataProvider> provider) {
  auto run = wrapped_->performNativeAuth(context, std::move(provider));
  co_return co_await std::move(run);
}

std::vector<std::shared_ptr<SocialAuthType>> allSocialAuthTypes() {
  return {
      std::make_shared<AnalyticsTrackedAuth>(std::make_shared<VkIdAuth>(), QStringLiteral("vk")),
      std::make_shared<AnalyticsTrackedAuth>(std::make_shared<GoogleAuth>(),
                                             QStringLiteral("google")),
      std::make_shared<AnalyticsTrackedAuth>(std::make_shared<TelegramAuth>(), std::nullopt),
      std::make_shared<AnalyticsTrackedAuth>(std::make_shared<MaxAuth>(), QStringLiteral("max")),
  };
}

}  // namespace login
