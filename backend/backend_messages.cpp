// The request and answer values of the server.

#include "backend/local_backend.h"

namespace backend {

QByteArray ReceivedRequest::header(const QByteArray& name) const {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

bool ReceivedRequest::hasHeader(const QByteArray& name) const {
  for (const auto& entry : headers) {
    if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

nlohmann::ordered_json ReceivedRequest::json() const {
  if (body.trimmed().isEmpty()) return nullptr;
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(
      body.constData(), body.constData() + body.size(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return nullptr;
  return parsed;
}

BackendReply BackendReply::json(const nlohmann::ordered_json& body, int status) {
  return BackendReply{status, QByteArray::fromStdString(body.dump())};
}

BackendReply BackendReply::text(const QByteArray& body, int status) {
  return BackendReply{status, body, "text/plain; charset=utf-8"};
}

BackendReply BackendReply::error(int status, const QString& message) {
  return json({{"message", message.toStdString()}}, status);
}

BackendReply BackendReply::unauthorized() {
  return error(401, QStringLiteral("Authorization error"));
}

BackendReply BackendReply::conflict(const QString& message, const QString& code,
                                    std::optional<double> retryAfterMs) {
  nlohmann::ordered_json body = {{"message", message.toStdString()}};
  if (!code.isEmpty()) body["code"] = code.toStdString();
  if (retryAfterMs) body["retryAfterMs"] = *retryAfterMs;
  return json(body, 409);
}

}  // namespace backend
