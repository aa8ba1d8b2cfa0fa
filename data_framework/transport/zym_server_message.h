#pragma once

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace zym {

// The server's own message in an answer body: a text body trimmed, or the first non-blank
// text under "message", "Message", "error", "Error", "error_description", "title" of a map.
[[nodiscard]] std::optional<QString> zymExtractServerMessage(const nlohmann::ordered_json& body);

// The message to show for an answer: the extracted message or the fallback; with splitTrace
// only the part after the last "---> " (the server chains causes so); an HTML page gives the
// fallback; at most 300 characters.
[[nodiscard]] QString zymClientServerMessage(const nlohmann::ordered_json& body,
                                             const QString& fallback, bool splitTrace = false);

// The part after the last "---> ", or the whole text without one.
[[nodiscard]] QString zymLastCause(const QString& message);

}  // namespace zym
