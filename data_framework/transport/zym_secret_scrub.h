#pragma once

#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace zym {

// The text that stands for a hidden secret in logs.
inline constexpr const char* kHiddenSecret = "***";

// Whether a key names a secret: passwords (also "userPassword" of mail settings), codes,
// tokens, secrets, authorisation values and social sign-in payloads and states.
[[nodiscard]] bool zymIsSecretKey(const QString& key);

// A copy of a JSON value for logs with the values of secret keys hidden, at any depth.
[[nodiscard]] nlohmann::ordered_json zymScrubSecrets(const nlohmann::ordered_json& value);

// A copy of a JSON map for logs with every value hidden (keys stay).
[[nodiscard]] nlohmann::ordered_json zymMaskAllValues(const nlohmann::ordered_json& value);

// A text for logs (an answer preview, a URL) with the values of secret keys hidden where they
// appear as JSON members ("password": "x"), query parameters (code=x) or header lines.
[[nodiscard]] QString zymScrubSecretsInText(const QString& text);

}  // namespace zym
