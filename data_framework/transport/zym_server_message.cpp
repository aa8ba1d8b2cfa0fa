#include "data_framework/transport/zym_server_message.h"

#include "data_framework/transport/zym_secret_scrub.h"

#include <nlohmann/json.hpp>

namespace zym {
namespace {

constexpr qsizetype kMessageLimit = 300;
const QString kCauseMarker = QStringLiteral("---> ");

}  // namespace

std::optional<QString> zymExtractServerMessage(const nlohmann::ordered_json& body) {
  if (body.is_string()) {
    const QString text = QString::fromStdString(body.get<std::string>()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(zymScrubSecretsInText(text));
  }
  if (!body.is_object()) {
    return std::nullopt;
  }
  for (const char* key : {"message", "Message", "error", "Error", "error_description", "title"}) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) {
      continue;
    }
    const QString text = QString::fromStdString(it->get<std::string>()).trimmed();
    if (!text.isEmpty()) {
      return zymScrubSecretsInText(text);
    }
  }
  return std::nullopt;
}

QString zymLastCause(const QString& message) {
  const qsizetype at = message.lastIndexOf(kCauseMarker);
  return at < 0 ? message : message.mid(at + kCauseMarker.size());
}

QString zymClientServerMessage(const nlohmann::ordered_json& body, const QString& fallback,
                               bool splitTrace) {
  QString message = zymExtractServerMessage(body).value_or(fallback);
  if (splitTrace) {
    message = zymLastCause(message);
  }
  if (message.trimmed().startsWith(QLatin1Char('<'))) {
    return fallback;
  }
  if (message.size() > kMessageLimit) {
    message = message.left(kMessageLimit);
  }
  return message;
}

}  // namespace zym
