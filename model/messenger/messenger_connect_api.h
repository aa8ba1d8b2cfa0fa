#pragma once

#include "rpc_client/messenger_auth_context.h"

#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace http {
class HttpClient;
}
namespace zym {
class ZymDataProvider;
}

namespace model {

// The answer of the connect-token call. The token is a credential: it is never logged or
// shown (toString hides it).
struct ConnectTokenDto final {
  QString connectToken;
  QString externalUserId;
  QString tenantExternalKey;
  std::optional<QString> productExternalKey;

  [[nodiscard]] static ConnectTokenDto fromJson(const nlohmann::ordered_json& json);
  [[nodiscard]] QString toString() const;
};

// A connect token that could not be issued: an HTTP status, a server error code, or 0
// without an answer, and a message (never a token: secrets in it are hidden).
class MessengerConnectApiException final : public std::exception {
 public:
  MessengerConnectApiException(int statusCode, std::optional<QString> message);
  [[nodiscard]] int statusCode() const { return statusCode_; }
  [[nodiscard]] const std::optional<QString>& message() const { return message_; }
  [[nodiscard]] QString toString() const;
  [[nodiscard]] const char* what() const noexcept override { return text_.c_str(); }

 private:
  int statusCode_;
  std::optional<QString> message_;
  std::string text_;
};

// The one call that issues the signed-in user's messenger connect token.
class MessengerConnectApi final {
 public:
  // A connect token is asked for while a screen waits: a silent server must not hold it.
  static constexpr std::chrono::milliseconds kRequestTimeout{15000};

  explicit MessengerConnectApi(std::shared_ptr<zym::ZymDataProvider> provider,
                               std::chrono::milliseconds timeout = kRequestTimeout);
  ~MessengerConnectApi();
  MessengerConnectApi(const MessengerConnectApi&) = delete;
  MessengerConnectApi& operator=(const MessengerConnectApi&) = delete;

  // Throws MessengerConnectApiException.
  [[nodiscard]] QCoro::Task<ConnectTokenDto> issueConnectToken();

 private:
  std::shared_ptr<zym::ZymDataProvider> provider_;
  std::unique_ptr<http::HttpClient> client_;
  std::chrono::milliseconds timeout_;
};

// What the messenger runtime calls whenever it needs a session: a fresh connect token each
// time, turned into the messenger's authentication context.
class ZelvaroAuthTokenProvider final {
 public:
  explicit ZelvaroAuthTokenProvider(std::shared_ptr<zym::ZymDataProvider> provider)
      : provider_(std::move(provider)) {}
  [[nodiscard]] QCoro::Task<rpc::MessengerAuthContext> getAuthContext();

 private:
  std::shared_ptr<zym::ZymDataProvider> provider_;
};

}  // namespace model
