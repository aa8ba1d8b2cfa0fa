#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

namespace backend {

// The JSON of a request body: null for an empty body; an error text when the body is not
// JSON (malformed, cut short, invalid UTF-8) or nests deeper than runtime::kMaxJsonDepth.
struct RequestBody final {
  nlohmann::ordered_json json;
  QString error;

  [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

[[nodiscard]] RequestBody readRequestBody(const QByteArray& body);

}  // namespace backend
