#pragma once

#include "login/zym_social_login_response.h"

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace zym {
class ZymDataProvider;
}

namespace login {

// How a kind's button looks: its label, colours and logo (a resource path; empty draws the
// provider's initial).
struct SocialButtonLook final {
  QString label;
  QColor background;
  QColor labelColor;
  int labelWeight = 500;
  QString logoLabel;  // the logo's accessible name
};

// One outside identity provider: the server methods that start and verify its sign-in, their
// bodies, whether the client runs the provider's dialog itself, and its button.
class SocialAuthType {
 public:
  virtual ~SocialAuthType();

  // "vk", "google", "telegram" or "max": the key of the blocked-methods list.
  [[nodiscard]] virtual QString key() const = 0;
  [[nodiscard]] virtual bool useNativeAuth() const { return false; }
  [[nodiscard]] virtual QString requestMethodName() const { return {}; }
  [[nodiscard]] virtual QString requestFunction() const { return {}; }
  // Base: an empty sign-in body with "register" false.
  [[nodiscard]] virtual nlohmann::ordered_json requestParams();
  [[nodiscard]] virtual QString verifyMethodName() const = 0;
  [[nodiscard]] virtual QString verifyFunction() const = 0;
  // Base: the response in the sign-in body shape.
  [[nodiscard]] virtual nlohmann::ordered_json getVerifyParams(
      const ZymSocialLoginResponse& response);
  // Runs the provider's own dialog; base: none.
  [[nodiscard]] virtual QCoro::Task<std::optional<ZymSocialLoginResponse>> performNativeAuth(
      QWidget* context, std::shared_ptr<zym::ZymDataProvider> provider);
  [[nodiscard]] virtual QString socialName() const = 0;
  [[nodiscard]] virtual SocialButtonLook buttonLook() const = 0;
  // The analytics method its sign-in is reported with ("vk", "google", "max"), or none.
  [[nodiscard]] virtual std::optional<QString> analyticsMethod() const { return std::nullopt; }
  // Whether the deployment has given this provider its values (client id, bot, addresses).
  [[nodiscard]] virtual bool isConfigured() const = 0;
  // Whether the answer comes back through a link that must carry the state this device
  // sent (the browser providers).
  [[nodiscard]] virtual bool checksReturnedState() const { return false; }
  // Whether a sign-in address the request step returned may be opened: an https address on
  // the provider's configured origin.
  [[nodiscard]] virtual bool acceptsSignInAddress(const QString& address) const;
};

// The browser providers: a PKCE (S256) request with a fresh state for every attempt, and a
// verify body that carries what the returned link brought.
class PkceBrowserAuth : public SocialAuthType {
 public:
  // Drawn anew by every requestParams; none before the first.
  [[nodiscard]] const std::optional<QString>& state() const { return state_; }
  [[nodiscard]] const std::optional<QString>& codeVerifier() const { return codeVerifier_; }

  nlohmann::ordered_json requestParams() override;
  nlohmann::ordered_json getVerifyParams(const ZymSocialLoginResponse& response) override;
  bool checksReturnedState() const override { return true; }
  bool isConfigured() const override;
  bool acceptsSignInAddress(const QString& address) const override;

  // Tests replace the secure source to see the mapping.
  void setRandomIndexForTesting(std::function<std::uint32_t()> next) {
    randomIndex_ = std::move(next);
  }

 protected:
  [[nodiscard]] virtual QString loginType() const = 0;
  [[nodiscard]] virtual QString scope() const = 0;
  [[nodiscard]] virtual QString clientId() const = 0;
  [[nodiscard]] virtual QUrl authOrigin() const = 0;

 private:
  std::optional<QString> state_;
  std::optional<QString> codeVerifier_;
  std::function<std::uint32_t()> randomIndex_;
};

class VkIdDefaultAuth : public PkceBrowserAuth {
 public:
  QString key() const override { return QStringLiteral("vk"); }
  QString requestMethodName() const override { return QStringLiteral("PhoneLoginRequestVK"); }
  QString requestFunction() const override { return QStringLiteral("RequestVK"); }
  QString verifyMethodName() const override { return QStringLiteral("PhoneLoginVerifyVK"); }
  QString verifyFunction() const override { return QStringLiteral("VerifyVK"); }

 protected:
  QString loginType() const override { return QStringLiteral("VkId"); }
  QString scope() const override { return QStringLiteral("email phone"); }
  QString clientId() const override;
  QUrl authOrigin() const override;
};

class VkIdAuth final : public VkIdDefaultAuth {
 public:
  QString socialName() const override;
  SocialButtonLook buttonLook() const override;
  std::optional<QString> analyticsMethod() const override { return QStringLiteral("vk"); }
};

class GoogleAuth final : public PkceBrowserAuth {
 public:
  QString key() const override { return QStringLiteral("google"); }
  QString requestMethodName() const override { return QStringLiteral("PhoneLoginRequestGoogle"); }
  QString requestFunction() const override { return QStringLiteral("RequestGoogle"); }
  QString verifyMethodName() const override { return QStringLiteral("PhoneLoginVerifyGoogle"); }
  QString verifyFunction() const override { return QStringLiteral("VerifyGoogle"); }
  QString socialName() const override { return QStringLiteral("Google"); }
  SocialButtonLook buttonLook() const override;
  std::optional<QString> analyticsMethod() const override { return QStringLiteral("google"); }

 protected:
  QString loginType() const override { return QStringLiteral("Google"); }
  QString scope() const override { return QStringLiteral("openid email"); }
  QString clientId() const override;
  QUrl authOrigin() const override;
};

// Telegram: a phone confirmation in the messenger, polled by the client.
class TelegramDefaultAuth : public SocialAuthType {
 public:
  QString key() const override { return QStringLiteral("telegram"); }
  bool useNativeAuth() const override { return true; }
  QString verifyMethodName() const override { return QStringLiteral("LoginTelegram"); }
  QString verifyFunction() const override { return QStringLiteral("LoginTelegram"); }
  QCoro::Task<std::optional<ZymSocialLoginResponse>> performNativeAuth(
      QWidget* context, std::shared_ptr<zym::ZymDataProvider> provider) override;
  bool isConfigured() const override;
};

class TelegramAuth final : public TelegramDefaultAuth {
 public:
  QString socialName() const override { return QStringLiteral("Telegram"); }
  SocialButtonLook buttonLook() const override;
};

// MAX: the messenger opened with a nonce, the confirmation polled at the server.
class MaxDefaultAuth : public SocialAuthType {
 public:
  QString key() const override { return QStringLiteral("max"); }
  bool useNativeAuth() const override { return true; }
  QString verifyMethodName() const override { return QStringLiteral("LoginMax"); }
  QString verifyFunction() const override { return QStringLiteral("LoginMax"); }
  QCoro::Task<std::optional<ZymSocialLoginResponse>> performNativeAuth(
      QWidget* context, std::shared_ptr<zym::ZymDataProvider> provider) override;
  bool isConfigured() const override;
};

class MaxAuth final : public MaxDefaultAuth {
 public:
  QString socialName() const override { return QStringLiteral("MAX"); }
  SocialButtonLook buttonLook() const override;
  std::optional<QString> analyticsMethod() const override { return QStringLiteral("max"); }
};

// A kind with the analytics method its button records when pressed; everything else is the
// wrapped kind's.
class AnalyticsTrackedAuth final : public SocialAuthType {
 public:
  AnalyticsTrackedAuth(std::shared_ptr<SocialAuthType> wrapped, std::optional<QString> method);

  [[nodiscard]] const std::shared_ptr<SocialAuthType>& wrapped() const { return wrapped_; }
  [[nodiscard]] const std::optional<QString>& method() const { return method_; }

  QString key() const override { return wrapped_->key(); }
  bool useNativeAuth() const override { return wrapped_->useNativeAuth(); }
  QString requestMethodName() const override { return wrapped_->requestMethodName(); }
  QString requestFunction() const override { return wrapped_->requestFunction(); }
  nlohmann::ordered_json requestParams() override { return wrapped_->requestParams(); }
  QString verifyMethodName() const override { return wrapped_->verifyMethodName(); }
  QString verifyFunction() const override { return wrapped_->verifyFunction(); }
  nlohmann::ordered_json getVerifyParams(const ZymSocialLoginResponse& response) override {
    return wrapped_->getVerifyParams(response);
  }
  QCoro::Task<std::optional<ZymSocialLoginResponse>> performNativeAuth(
      QWidget* context, std::shared_ptr<zym::ZymDataProvider> provider) override;
  QString socialName() const override { return wrapped_->socialName(); }
  SocialButtonLook buttonLook() const override { return wrapped_->buttonLook(); }
  std::optional<QString> analyticsMethod() const override { return method_; }
  bool isConfigured() const override { return wrapped_->isConfigured(); }
  bool checksReturnedState() const override { return wrapped_->checksReturnedState(); }
  bool acceptsSignInAddress(const QString& address) const override {
    return wrapped_->acceptsSignInAddress(address);
  }

 private:
  std::shared_ptr<SocialAuthType> wrapped_;
  std::optional<QString> method_;
};

// The four kinds in the order the sign-in page offers them, each wrapped with its analytics
// method (Telegram's wrapper carries none).
[[nodiscard]] std::vector<std::shared_ptr<SocialAuthType>> allSocialAuthTypes();

}  // namespace login
