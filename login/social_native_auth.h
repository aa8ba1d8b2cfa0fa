#pragma once

#include "login/social_poll.h"

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace http {
class HttpClient;
}

namespace login {

// The phone dialog of the native providers: the provider's name as its logo, the phone field
// and the submit button. Submitting runs `onSubmit` with the typed number; while it runs the
// button is disabled, and its failure is shown under the field (the dialog stays open).
class DefaultSocialLoginDialog final : public QDialog {
  Q_OBJECT

 public:
  using OnSubmit = std::function<QCoro::Task<>(QString phoneNumber)>;

  DefaultSocialLoginDialog(const QString& logoText, const QString& submitCaption, OnSubmit onSubmit,
                           QWidget* parent = nullptr);

  void setOnSubmit(OnSubmit onSubmit) { onSubmit_ = std::move(onSubmit); }
  // Runs the submit action as the button does (tests and keyboard).
  [[nodiscard]] QCoro::Task<> submit();
  [[nodiscard]] QString errorText() const;
  [[nodiscard]] QLineEdit* phoneField() const { return phone_; }

 private:
  OnSubmit onSubmit_;
  QLineEdit* phone_;
  QPushButton* submitButton_;
  QLabel* error_;
};

// Telegram's website sign-in by phone confirmation over HTTP: one cookie session per object,
// the bot id and origin domain of the deployment, and its sign-in service address.
class TelegramWebLoginClient final : public TelegramLoginClient {
 public:
  TelegramWebLoginClient(QString botId, QString origin, QUrl serviceUrl);
  ~TelegramWebLoginClient() override;

  bool openTelegram() override;
  QCoro::Task<> requestConfirmation(QString phoneNumber) override;
  QCoro::Task<bool> isConfirmed() override;
  QCoro::Task<std::optional<nlohmann::ordered_json>> fetchUser() override;

 private:
  [[nodiscard]] QUrl address(const QString& path, bool embed) const;

  QString botId_;
  QString origin_;
  QUrl serviceUrl_;
  std::unique_ptr<http::HttpClient> client_;
};

}  // namespace login
