#include "login/social_native_auth.h"

#include "l10n/app_language.h"
#include "login/social_auth_types.h"
#include "login/social_login_provider.h"
#include "login/social_login_settings.h"
#include "platform/http/http_client.h"
#include "platform/runtime/bounded_json.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/fire_and_forget.h"

#include <QCoroSignal>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace login {
namespace {

constexpr qsizetype kMaxTelegramAnswerBytes = 64 * 1024;

// What one native sign-in shares between its dialog and the awaiting caller.
struct NativeAttempt final {
  std::optional<ZymSocialLoginResponse> response;
  std::shared_ptr<SocialPollCancel> cancel = std::make_shared<SocialPollCancel>();
};

QCoro::Task<std::optional<ZymSocialLoginResponse>> runNativeDialog(
    QWidget* context, const QString& logoText,
    std::function<DefaultSocialLoginDialog::OnSubmit(std::shared_ptr<NativeAttempt>,
                                                     QPointer<QDialog>)>
        makeSubmit) {
  auto attempt = std::make_shared<NativeAttempt>();
  auto* dialog = new DefaultSocialLoginDialog(
      logoText, l10n::AppLanguage::current().social_login_submit(), {}, context);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setOnSubmit(makeSubmit(attempt, QPointer<QDialog>(dialog)));
  dialog->open();
  co_await qCoro(dialog, &QDialog::finished);
  attempt->cancel->cancel();
  co_return attempt->response;
}

}  // namespace

DefaultSocialLoginDialog::DefaultSocialLoginDialog(const QString& logoText,
                                                   const QString& submitCaption, OnSubmit onSubmit,
                                                   QWidget* parent)
    : QDialog(parent), onSubmit_(std::move(onSubmit)) {
  setModal(true);
  setMaximumWidth(400);
  const l10n::AppLocalizations& texts = l10n::AppLanguage::current();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  auto* logo = new QLabel(logoText, this);
  logo->setAlignment(Qt::AlignCenter);
  layout->addWidget(logo);
  auto* prompt = new QLabel(texts.social_login_enter_phone(), this);
  prompt->setAlignment(Qt::AlignCenter);
  layout->addWidget(prompt);
  layout->addSpacing(12);
  phone_ = new QLineEdit(this);
  phone_->setAlignment(Qt::AlignCenter);
  phone_->setPlaceholderText(texts.social_login_phone_hint());
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  phone_->setMaxLength(32);
  layout->addWidget(phone_);
  error_ = new QLabel(this);
  error_->setWordWrap(true);
  error_->setVisible(false);
  layout->addWidget(error_);
  layout->addSpacing(16);
  submitButton_ = new QPushButton(submitCaption, this);
  submitButton_->setObjectName(QStringLiteral("social-login-submit"));
  layout->addWidget(submitButton_);
  connect(submitButton_, &QPushButton::clicked, this, [this] { runtime::fireAndForget(submit()); });
}

QCoro::Task<> DefaultSocialLoginDialog::submit() {
  if (!onSubmit_ || !submitButton_->isEnabled()) co_return;
  QPointer<DefaultSocialLoginDialog> self(this);
  submitButton_->setEnabled(false);
  error_->setVisible(false);
  QString failure;
  try {
    auto run = onSubmit_(phone_->text());
    co_await std::move(run);
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  if (!self) co_return;
  submitButton_->setEnabled(true);
  if (!failure.isEmpty()) {
    runtime::debugPrint(QStringLiteral("[social-login] native sign-in not completed: ") + failure);
    error_->setText(failure);
    error_->setVisible(true);
  }
}

QString DefaultSocialLoginDialog::errorText() const {
  return error_->isVisible() ? error_->text() : QString();
}

TelegramWebLoginClient::TelegramWebLoginClient(QString botId, QString origin, QUrl serviceUrl)
    : botId_(std::move(botId)),
      origin_(std::move(origin)),
      serviceUrl_(std::move(serviceUrl)),
      client_(std::make_unique<http::HttpClient>()) {}

TelegramWebLoginClient::~TelegramWebLoginClient() = default;

bool TelegramWebLoginClient::openTelegram() {
  return QDesktopServices::openUrl(QUrl(QStringLiteral("tg://")));
}

QUrl TelegramWebLoginClient::address(const QString& path, bool embed) const {
  QUrl url = serviceUrl_;
  url.setPath(url.path()
                  .section(QLatin1Char('/'), 0, -1, QString::SectionSkipEmpty)
                  .prepend(QLatin1Char('/')) +
              path);
  if (url.path().startsWith(QLatin1String("//"))) url.setPath(url.path().mid(1));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("bot_id"), botId_);
  query.addQueryItem(QStringLiteral("origin"), origin_);
  if (embed) query.addQueryItem(QStringLiteral("embed"), QStringLiteral("1"));
  url.setQuery(query);
  return url;
}

QCoro::Task<> TelegramWebLoginClient::requestConfirmation(QString phoneNumber) {
  phoneNumber.remove(QLatin1Char('+')).remove(QLatin1Char(' '));
  http::HttpRequest request;
  request.method = "POST";
  request.url = address(QStringLiteral("/auth/request"), true);
  request.contentType = "application/x-www-form-urlencoded";
  QUrlQuery form;
  form.addQueryItem(QStringLiteral("phone"), phoneNumber);
  request.rawBody = form.toString(QUrl::FullyEncoded).toUtf8();
  auto send = client_->send(std::move(request));
  co_await std::move(send);
}

QCoro::Task<bool> TelegramWebLoginClient::isConfirmed() {
  http::HttpRequest request;
  request.method = "POST";
  request.url = address(QStringLiteral("/auth/login"), false);
  request.rawBody = QByteArray();
  request.contentType = "application/x-www-form-urlencoded";
  auto send = client_->send(std::move(request));
  const http::HttpResponse answer = co_await std::move(send);
  co_return answer.body.trimmed() == "true";
}

QCoro::Task<std::optional<nlohmann::ordered_json>> TelegramWebLoginClient::fetchUser() {
  http::HttpRequest request;
  request.method = "POST";
  request.url = address(QStringLiteral("/auth/get"), false);
  request.rawBody = QByteArray();
  request.contentType = "application/x-www-form-urlencoded";
  auto send = client_->send(std::move(request));
  const http::HttpResponse answer = co_await std::move(send);
  if (answer.body.size() > kMaxTelegramAnswerBytes) co_return std::nullopt;
  try {
    const auto json = runtime::parseBoundedJson(answer.body.toStdString());
    const auto user = json.is_object() ? json.find("user") : json.end();
    if (user == json.end() || !user->is_object()) co_return std::nullopt;
    co_return *user;
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

QCoro::Task<std::optional<ZymSocialLoginResponse>> TelegramDefaultAuth::performNativeAuth(
    QWidget* context, std::shared_ptr<zym::ZymDataProvider>) {
  const QString botId = socialSetting(social_settings::kTelegramBotId);
  const QString origin = socialSetting(social_settings::kTelegramOrigin);
  const QUrl service = socialHttpsSetting(social_settings::kTelegramAuthUrl);
  auto run = runNativeDialog(
      context, QStringLiteral("Telegram"),
      [botId, origin, service](std::shared_ptr<NativeAttempt> attempt, QPointer<QDialog> dialog) {
        return [botId, origin, service, attempt, dialog](QString phone) -> QCoro::Task<> {
          try {
            TelegramWebLoginClient client(botId, origin, service);
            auto confirm =
                telegramConfirmUser(client, phone, SocialPollClock::system(), attempt->cancel);
            const auto user = co_await std::move(confirm);
            if (!user) co_return;
            attempt->response = telegramResponseFrom(*user);
            if (dialog) dialog->accept();
          } catch (const std::exception& e) {
            // The dialog stays open: the user may try again or close it.
            runtime::debugPrint(
                QStringLiteral("TelegramLoginWidget: вход не выполнен (timeout/ошибка): ") +
                QString::fromUtf8(e.what()));
            throw;
          }
        };
      });
  co_return co_await std::move(run);
}

QCoro::Task<std::optional<ZymSocialLoginResponse>> MaxDefaultAuth::performNativeAuth(
    QWidget* context, std::shared_ptr<zym::ZymDataProvider> provider) {
  const QString botName = socialSetting(social_settings::kMaxBotName);
  const QString botId = socialSetting(social_settings::kMaxBotId);
  const QString webUrl = socialHttpsSetting(social_settings::kMaxWebUrl).toString();
  auto run = runNativeDialog(
      context, QStringLiteral("MAX"),
      [provider, botName, botId, webUrl](std::shared_ptr<NativeAttempt> attempt,
                                         QPointer<QDialog> dialog) {
        return [provider, botName, botId, webUrl, attempt, dialog](QString) -> QCoro::Task<> {
          MaxConfirmationClient client(provider, botName, botId, webUrl);
          client.launchMax([](const QString& address) { return openInExternalBrowser(address); });
          auto wait = client.waitForConfirmation(SocialPollClock::system(), attempt->cancel);
          const SocialPollOutcome outcome = co_await std::move(wait);
          if (outcome == SocialPollOutcome::cancelled) co_return;
          if (outcome == SocialPollOutcome::expired) throw SocialPollFailure("Login timeout");
          attempt->response = client.response();
          if (dialog) dialog->accept();
        };
      });
  co_return co_await std::move(run);
}

}  // namespace login
