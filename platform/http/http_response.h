#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <nlohmann/json.hpp>

namespace http {

// An answer of the server, also the one a failed call with an error status carries.
struct HttpResponse final {
  int statusCode = 0;
  QList<QPair<QByteArray, QByteArray>> headers = {};
  QByteArray body = {};
  // The body decoded: a JSON value when the content type names JSON (an empty body gives
  // null), otherwise the body as a JSON string (empty text for an empty body).
  nlohmann::ordered_json data = nullptr;

  // The first header of that name (case-insensitive), empty when there is none.
  [[nodiscard]] QByteArray header(const QByteArray& name) const;
};

}  // namespace http
