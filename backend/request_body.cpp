#include "backend/request_body.h"

#include "platform/runtime/bounded_json.h"

#include <string_view>

namespace backend {

RequestBody readRequestBody(const QByteArray& body) {
  if (body.trimmed().isEmpty()) return {};
  try {
    return {runtime::parseBoundedJson(std::string_view(body.constData(), body.size())), {}};
  } catch (const nlohmann::json::parse_error& error) {
    // what() starts with the library's error id ("[json.exception.parse_error.101] ").
    QString reason = QString::fromUtf8(error.what());
    if (reason.startsWith(QLatin1Char('['))) reason = reason.section(QStringLiteral("] "), 1);
    return {nullptr, QStringLiteral("The request body is not JSON: %1").arg(reason)};
  }
}

}  // namespace backend
