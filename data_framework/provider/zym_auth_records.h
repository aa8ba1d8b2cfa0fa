#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace zym {

// The kinds of sign-in by address.
enum class ZymLoginType { email, phone };

// The answer of every sign-in method.
struct ZymLoginResponse final {
  QString token;
  bool isError = false;
  QString errorMessage;
  bool isAnonymous = true;
  int errorCode = 0;
  double secondsBeforeRepeat = 0.0;

  // Resets the fields, then reads the keys present. A missing "isAnonymous" reads as false
  // (an answer without it counts as a signed-in user); null keeps the reset values. Throws
  // nlohmann's type error when "secondsRemaining" is present and no number.
  void fromJson(const nlohmann::ordered_json& json);
  [[nodiscard]] static ZymLoginResponse parse(const nlohmann::ordered_json& json);
};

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
