#pragma once

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace zym {

// The answer of every sign-in method.
struct ZymLoginResponse final {
  QString token;
  bool isError = false;
  // In the request step of a social sign-in: the provider's sign-in address.
  QString errorMessage;
  bool isAnonymous = true;
  // 0 is success.
  std::int64_t errorCode = 0;
  // How long the user waits before a code may be requested again.
  double secondsBeforeRepeat = 0.0;

  // Resets the fields, then reads the keys present. A missing "isAnonymous" reads as false
  // (an answer without it counts as a signed-in user); null keeps the reset values. A key
  // present with a value of the wrong kind (a text for "isError" or "errorCode", no number
  // for "secondsRemaining" or "secondsBeforeRepeat") throws nlohmann's type error.
  void fromJson(const nlohmann::ordered_json& json);
  [[nodiscard]] static ZymLoginResponse parse(const nlohmann::ordered_json& json);
  // The answer standing for a failed call: no token, anonymous, the failure's text and code.
  [[nodiscard]] static ZymLoginResponse failure(QString message, std::int64_t code);
};

}  // namespace zym
