// The request and answer values of the server.

#include "backend/local_backend.h"
#include "backend/request_body.h"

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
  RequestBody parsed = readRequestBody(body);
  return parsed.ok() ? std::move(parsed.json) : nullptr;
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

BackendReply BackendReply::methodNotAllowed(const ReceivedRequest& request,
                                            const QByteArray& allowed) {
  BackendReply reply = error(405, QStringLiteral("%1 takes %2, not %3")
                                      .arg(request.path, QString::fromLatin1(allowed),
                                           QString::fromLatin1(request.method)));
  reply.headers.append({"Allow", allowed});
  return reply;
}

BackendReply BackendReply::conflict(const QString& message, const QString& code,
                                    std::optional<double> retryAfterMs) {
  nlohmann::ordered_json body = {{"message", message.toStdString()}};
  if (!code.isEmpty()) body["code"] = code.toStdString();
  if (retryAfterMs) body["retryAfterMs"] = *retryAfterMs;
  return json(body, 409);
}

}  // namespace backend
