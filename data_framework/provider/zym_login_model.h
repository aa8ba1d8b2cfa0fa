#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "data_framework/provider/zym_login_type.h"

namespace zym {

// The body of the sign-in POST methods.
struct ZymLoginModel final {
  std::optional<QString> phoneNumber;  // phone number or e-mail
  std::optional<QString> securityCode;
  std::optional<QString> newPassword;
  std::optional<ZymLoginType> loginType;
  std::optional<bool> registerUser;  // "register"
  std::optional<QString> code;
  std::optional<QString> state;
  std::optional<QString> deviceId;
  std::optional<QString> loginTypeText;
  std::optional<nlohmann::ordered_json> payload;

  // "phoneNumber", "securityCode", "loginType", "register", "newPassword", "code", "state",
  // "deviceId", "payload" in this order, unset ones as null. "loginType" is the text when
  // set, else "email" or "phone", else empty; the value sent is remembered as the text.
  [[nodiscard]] nlohmann::ordered_json toJson();
};

}  // namespace zym
