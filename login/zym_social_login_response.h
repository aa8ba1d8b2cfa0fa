#pragma once

#include "data_framework/provider/zym_login_model.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace login {

// What a social provider hands back (through a link, a dialog or a poll) before the server
// verifies it.
struct ZymSocialLoginResponse final {
  QString state;
  QString code;
  QString deviceId;
  QString loginType;
  std::optional<nlohmann::ordered_json> payload;  // a map, or none

  // Reads "state", "code", "device_id" and "loginType" as texts (absent or null: empty) and
  // "payload" (a map, or a text holding a JSON map; anything else gives none). Throws
  // nlohmann's type error for a non-text value of the text keys.
  [[nodiscard]] static ZymSocialLoginResponse fromJson(const nlohmann::ordered_json& json);
  [[nodiscard]] zym::ZymLoginModel toLoginModel() const;
  // The sign-in request shape: the nine keys of ZymLoginModel, "register" false.
  [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// A social sign-in the server or the flow refused.
class ZymSocialLoginException final : public std::runtime_error {
 public:
  ZymSocialLoginException(QString message, QString methodName, std::int64_t code = 0);

  [[nodiscard]] const QString& message() const { return message_; }
  [[nodiscard]] const QString& methodName() const { return methodName_; }
  [[nodiscard]] std::int64_t code() const { return code_; }
  // "Social login refused (<method>, code <code>): <message>".
  [[nodiscard]] QString toString() const;

 private:
  QString message_;
  QString methodName_;
  std::int64_t code_;
};

}  // namespace login
