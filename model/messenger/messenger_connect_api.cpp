#include "model/messenger/messenger_connect_api.h"

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/transport/zym_secret_scrub.h"
#include "platform/http/http_client.h"

#include <QRegularExpression>

#include <cmath>

namespace model {

namespace {

QString textAt(const nlohmann::ordered_json& json, const char* key) {
  const auto it = json.find(key);
  return it != json.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                             : QString();
}

// "token=x", "connectToken: x" in free text: the value is hidden.
QString hideTokens(QString text) {
  static const QRegularExpression assignment(
      QStringLiteral("(\\b[A-Za-z_\\-]*token[A-Za-z_\\-]*\\s*[=:]\\s*)([^\\s&,;\"'}]+)"),
      QRegularExpression::CaseInsensitiveOption);
  text.replace(assignment, QStringLiteral("\\1***"));
  return text;
}

// A server message for the exception: secrets it may echo are hidden.
std::optional<QString> safeMessage(const nlohmann::ordered_json& json) {
  if (!json.is_object()) return std::nullopt;
  const auto it = json.find("errorMessage");
  if (it == json.end() || it->is_null()) return std::nullopt;
  const QString text = it->is_string() ? QString::fromStdString(it->get<std::string>())
                                       : QString::fromStdString(it->dump());
  return hideTokens(zym::zymScrubSecretsInText(text));
}

}  // namespace

ConnectTokenDto ConnectTokenDto::fromJson(const nlohmann::ordered_json& json) {
  ConnectTokenDto dto;
  dto.connectToken = textAt(json, "connectToken");
  dto.externalUserId = textAt(json, "externalUserId");
  dto.tenantExternalKey = textAt(json, "tenantExternalKey");
  if (const auto it = json.find("productExternalKey"); it != json.end() && it->is_string()) {
    dto.productExternalKey = QString::fromStdString(it->get<std::string>());
  }
  return dto;
}

QString ConnectTokenDto::toString() const {
  return QStringLiteral(
             "ConnectTokenDto(externalUserId: %1, tenant: %2, product: %3, "
             "connectToken: ***)")
      .arg(externalUserId, tenantExternalKey, productExternalKey.value_or(QStringLiteral("null")));
}

MessengerConnectApiException::MessengerConnectApiException(int statusCode,
                                                           std::optional<QString> message)
    : statusCode_(statusCode), message_(std::move(message)) {
  text_ = toString().toStdString();
}

QString MessengerConnectApiException::toString() const {
  return QStringLiteral("MessengerConnectApiException(status=%1, msg=%2)")
      .arg(statusCode_)
      .arg(message_.value_or(QStringLiteral("null")));
}

MessengerConnectApi::MessengerConnectApi(std::shared_ptr<zym::ZymDataProvider> provider,
                                         std::chrono::milliseconds timeout)
    : provider_(std::move(provider)),
      client_(std::make_unique<http::HttpClient>()),
      timeout_(timeout) {}

MessengerConnectApi::~MessengerConnectApi() = default;

QCoro::Task<ConnectTokenDto> MessengerConnectApi::issueConnectToken() {
  QString server = provider_->serverUri();
  while (server.endsWith(QLatin1Char('/'))) server.chop(1);
  http::HttpRequest request;
  request.method = "POST";
  request.url = QUrl(server + QStringLiteral("/Api/Auth/IssueConnectToken"));
  request.contentType = "application/json";
  request.connectTimeout = timeout_;
  request.receiveTimeout = timeout_;
  for (auto [name, value] : provider_->getAuthorizationHeader()) {
    if (name.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0 &&
        !value.isEmpty() && !value.toLower().startsWith(QLatin1String("bearer "))) {
      value = QStringLiteral("Bearer ") + value;
    }
    request.setHeader(name.toUtf8(), value.toUtf8());
  }

  http::HttpResponse response;
  try {
    response = co_await client_->send(std::move(request));
  } catch (const http::HttpFailure& failure) {
    const auto& answer = failure.response();
    const int status = answer ? answer->statusCode : 0;
    std::optional<QString> message = answer ? safeMessage(answer->data) : std::nullopt;
    throw MessengerConnectApiException(
        status, message ? message
                        : std::optional(hideTokens(zym::zymScrubSecretsInText(failure.message()))));
  }
  const nlohmann::ordered_json& data = response.data;
  if (!data.is_object()) {
    throw MessengerConnectApiException(response.statusCode,
                                       QStringLiteral("invalid response shape"));
  }
  if (const auto ok = data.find("isSuccess");
      ok != data.end() && ok->is_boolean() && ok->get<bool>()) {
    ConnectTokenDto dto = ConnectTokenDto::fromJson(data);
    if (dto.connectToken.isEmpty() || dto.externalUserId.isEmpty()) {
      throw MessengerConnectApiException(response.statusCode,
                                         QStringLiteral("empty connectToken/externalUserId"));
    }
    co_return dto;
  }
  int status = response.statusCode;
  if (const auto code = data.find("errorCode"); code != data.end() && code->is_number()) {
    const double value = code->get<double>();
    if (std::isfinite(value) && std::abs(value) < 2147483647.0) status = static_cast<int>(value);
  }
  throw MessengerConnectApiException(status, safeMessage(data));
}

QCoro::Task<rpc::MessengerAuthContext> ZelvaroAuthTokenProvider::getAuthContext() {
  MessengerConnectApi api(provider_);
  const ConnectTokenDto token = co_await api.issueConnectToken();
  rpc::MessengerAuthContext context;
  context.tenantExternalKey =
      token.tenantExternalKey.isEmpty() ? QStringLiteral("zelvaro") : token.tenantExternalKey;
  context.productExternalKey = token.productExternalKey && !token.productExternalKey->isEmpty()
                                   ? *token.productExternalKey
                                   : QStringLiteral("zelvaro");
  context.identityProvider = rpc::IdentityProvider::customer;
  context.externalUserId = token.externalUserId;
  context.accessToken = token.connectToken;
  co_return context;
}

}  // namespace model
