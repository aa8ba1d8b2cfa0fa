#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>

#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_headers.h"
#include "platform/http/http_failure.h"
#include "platform/http/http_request.h"

namespace zym::detail {

// Helpers shared by the single and the object-API call paths.

// The address with the JSON map's members appended as query parameters.
// A JSON value as text: null is empty, a text is itself, anything else its JSON form.
[[nodiscard]] QString zymJsonText(const nlohmann::ordered_json& value);

[[nodiscard]] QUrl zymUrlWithQuery(const QString& url, const nlohmann::ordered_json& params);

// Copies the headers into the request, in order.
void zymApplyHeaders(http::HttpRequest& request, const ZymHeaders& headers);

// The value of a header (the empty text when absent).
[[nodiscard]] QString zymHeaderValue(const ZymHeaders& headers, const QString& name);

// Reports a failed call: the request outcome and the debug line "HTTP client error [...]"
// with the function and the cause scrubbed of secrets.
void zymReportHttpFailure(const http::HttpFailure& failure, const QString& function,
                          const QString& url);

// Reports a call that failed outside the HTTP client and gives the API error it becomes.
[[nodiscard]] ZymApiException zymUnexpectedCallFailure(const std::exception& error,
                                                       const QString& function, const QString& url);

// A ready task with the value: repeat tests that decide at once.
[[nodiscard]] QCoro::Task<bool> zymReady(bool value);

}  // namespace zym::detail
