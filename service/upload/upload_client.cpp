#include "service/upload/upload_client.h"

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "platform/http/http_client.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

#include <QUrlQuery>

#include <chrono>
#include <exception>

namespace upload {

namespace {

using namespace std::chrono_literals;

QString failureText(UploadStage stage) {
  return QStringLiteral(
             "Could not save the file. Please try again. If the problem persists, give support "
             "this code: ZIZ-1/%1.")
      .arg(static_cast<int>(stage));
}

void requirePositive(int attempts) {
  if (attempts < 1) throw runtime::ArgumentError(QStringLiteral("retries: Must be positive"));
}

bool isCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const zym::ZymOperationCancelled&) {
    return true;
  } catch (const http::HttpFailure& failure) {
    return failure.kind() == http::HttpFailureKind::cancelled;
  } catch (...) {
    return false;
  }
}

// Runs one step up to `attempts` times; a cancellation passes on at once, the last failure
// becomes the step's UploadFailure. Only the stage is logged: addresses of uploads carry
// signatures that must not reach logs.
template <class T>
QCoro::Task<T> withRetry(UploadStage stage, int attempts,
                         std::shared_ptr<zym::ZymCancelToken> cancelToken,
                         std::function<QCoro::Task<T>()> step) {
  requirePositive(attempts);
  for (int attempt = 1;; ++attempt) {
    UploadClient::checkCancellation(cancelToken);
    std::exception_ptr failure;
    try {
      co_return co_await step();
    } catch (...) {
      failure = std::current_exception();
    }
    if (isCancellation(failure) || (cancelToken && cancelToken->isCancelled())) {
      UploadClient::checkCancellation(cancelToken);
      std::rethrow_exception(failure);
    }
    if (attempt >= attempts) {
      runtime::printWarning(QStringLiteral("file_upload.failed: stage %1, %2 attempts")
                                .arg(static_cast<int>(stage))
                                .arg(attempts));
      throw UploadFailure(stage);
    }
  }
}

std::shared_ptr<http::HttpCancelHandle> handleOf(
    const std::shared_ptr<zym::ZymCancelToken>& token) {
  return token ? token->handle() : nullptr;
}

}  // namespace

UploadFailure::UploadFailure(UploadStage stage)
    : std::runtime_error(failureText(stage).toStdString()), stage_(stage) {}

UploadClient::UploadClient(std::shared_ptr<zym::ZymDataProvider> provider)
    : provider_(std::move(provider)), client_(std::make_unique<http::HttpClient>()) {}

UploadClient::~UploadClient() = default;

void UploadClient::checkCancellation(const std::shared_ptr<zym::ZymCancelToken>& cancelToken) {
  if (cancelToken) cancelToken->throwIfCancelled();
}

QString UploadClient::serverAddress() const {
  QString address = provider_->serverUri();
  while (address.endsWith(QLatin1Char('/'))) address.chop(1);
  return address;
}

QCoro::Task<nlohmann::ordered_json> UploadClient::requestUploadUrlWithRetry(
    QString fileName, int attempts, std::shared_ptr<zym::ZymCancelToken> cancelToken) {
  auto step = [this, fileName, cancelToken]() -> QCoro::Task<nlohmann::ordered_json> {
    http::HttpRequest request;
    request.method = "GET";
    QUrl url(serverAddress() + QStringLiteral("/upload/url"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("filename"), fileName);
    url.setQuery(query);
    request.url = url;
    for (const auto& [name, value] : provider_->getAuthorizationHeader()) {
      request.setHeader(name.toUtf8(), value.toUtf8());
    }
    request.cancelHandle = handleOf(cancelToken);
    const http::HttpResponse response = co_await client_->send(std::move(request));
    const auto& data = response.data;
    if (!data.is_object() || !data.contains("uploadUrl") || !data.contains("objectName") ||
        !data["uploadUrl"].is_string() || !data["objectName"].is_string()) {
      throw std::runtime_error("uploadUrl/objectName missing");
    }
    if (data["uploadUrl"].get<std::string>().empty() ||
        data["objectName"].get<std::string>().empty()) {
      throw std::runtime_error("uploadUrl/objectName empty");
    }
    co_return data;
  };
  co_return co_await withRetry<nlohmann::ordered_json>(UploadStage::requestAddress, attempts,
                                                       cancelToken, step);
}

QCoro::Task<> UploadClient::putBytesWithRetry(std::shared_ptr<zym::ZymCancelToken> cancelToken,
                                              QString contentType, QByteArray bytes,
                                              UploadProgress progress, QString uploadUrl) {
  auto step = [this, cancelToken, contentType, bytes, progress, uploadUrl]() -> QCoro::Task<bool> {
    http::HttpRequest request;
    request.method = "PUT";
    request.url = QUrl(uploadUrl);
    request.contentType = contentType.toUtf8();
    request.rawBody = bytes;
    request.onSendProgress = progress;
    request.connectTimeout = 15s;
    request.sendTimeout = 120s;
    request.receiveTimeout = 120s;
    request.cancelHandle = handleOf(cancelToken);
    const http::HttpResponse response = co_await client_->send(std::move(request));
    if (response.statusCode != 200 && response.statusCode != 204) {
      throw std::runtime_error("unexpected upload status");
    }
    co_return true;
  };
  (void)co_await withRetry<bool>(UploadStage::transfer, 3, cancelToken, step);
}

QCoro::Task<nlohmann::ordered_json> UploadClient::completeUploadWithRetry(
    QString contentType, nlohmann::ordered_json itemJson, QString objectName, int attempts,
    std::shared_ptr<zym::ZymCancelToken> cancelToken) {
  auto step = [this, contentType, itemJson, objectName,
               cancelToken]() -> QCoro::Task<nlohmann::ordered_json> {
    http::HttpRequest request;
    request.method = "POST";
    request.url = QUrl(serverAddress() + QStringLiteral("/upload/complete"));
    for (const auto& [name, value] : provider_->getAuthorizationHeader()) {
      request.setHeader(name.toUtf8(), value.toUtf8());
    }
    request.jsonBody = nlohmann::ordered_json{{"objectName", objectName.toStdString()},
                                              {"contentType", contentType.toStdString()},
                                              {"file", itemJson}};
    request.cancelHandle = handleOf(cancelToken);
    const http::HttpResponse response = co_await client_->send(std::move(request));
    if (!response.data.is_object() || response.data.empty()) {
      throw std::runtime_error("empty completion answer");
    }
    co_return response.data;
  };
  co_return co_await withRetry<nlohmann::ordered_json>(UploadStage::complete, attempts, cancelToken,
                                                       step);
}

}  // namespace upload
