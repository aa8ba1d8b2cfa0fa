#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace http {
class HttpClient;
}

namespace zym {
class ZymCancelToken;
class ZymDataProvider;
}  // namespace zym

namespace upload {

// The step of an upload that failed, numbered as in the support code "ZIZ-1/<n>".
enum class UploadStage { requestAddress = 1, transfer = 2, complete = 3 };

// An upload that did not succeed after its last attempt; the message is for the user and
// carries the support code of the stage.
class UploadFailure final : public std::runtime_error {
 public:
  explicit UploadFailure(UploadStage stage);
  [[nodiscard]] UploadStage stage() const { return stage_; }
  [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }

 private:
  UploadStage stage_;
};

using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

// The three-step file upload of the server: ask for an upload address ("/upload/url"), PUT
// the bytes there, then complete the record ("/upload/complete"). Each step is retried; a
// cancellation ends it at once.
class UploadClient final {
 public:
  explicit UploadClient(std::shared_ptr<zym::ZymDataProvider> provider);
  ~UploadClient();
  UploadClient(const UploadClient&) = delete;
  UploadClient& operator=(const UploadClient&) = delete;

  // {"uploadUrl", "objectName"}, both non-empty.
  [[nodiscard]] QCoro::Task<nlohmann::ordered_json> requestUploadUrlWithRetry(
      QString fileName, int attempts, std::shared_ptr<zym::ZymCancelToken> cancelToken = nullptr);
  // 200 and 204 are success; 3 attempts.
  [[nodiscard]] QCoro::Task<> putBytesWithRetry(std::shared_ptr<zym::ZymCancelToken> cancelToken,
                                                QString contentType, QByteArray bytes,
                                                UploadProgress progress, QString uploadUrl);
  // The completion answer; an empty answer is a failed attempt.
  [[nodiscard]] QCoro::Task<nlohmann::ordered_json> completeUploadWithRetry(
      QString contentType, nlohmann::ordered_json itemJson, QString objectName, int attempts,
      std::shared_ptr<zym::ZymCancelToken> cancelToken = nullptr);

  // Throws the token's cancellation when it is cancelled.
  static void checkCancellation(const std::shared_ptr<zym::ZymCancelToken>& cancelToken);

 private:
  [[nodiscard]] QString serverAddress() const;

  std::shared_ptr<zym::ZymDataProvider> provider_;
  std::unique_ptr<http::HttpClient> client_;
};

}  // namespace upload
