#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace zym {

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

}  // namespace zym
