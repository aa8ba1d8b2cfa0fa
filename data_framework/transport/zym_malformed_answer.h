#pragma once

#include "data_framework/transport/zym_api_exception.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

namespace zym {

// The code-3 failure of an answer that has an unexpected shape or cannot be decoded, shared by
// item requests and simple requests. Its message quotes the start of the answer, which reaches
// logs, so secrets are hidden first.
class ZymMalformedAnswer final {
 public:
  // What was asked for, as the message names it.
  struct Request final {
    QString url;
    QString dataTypeName;
  };

  [[nodiscard]] static ZymApiException error(const QString& detail, const Request& request,
                                             const nlohmann::ordered_json& answer);
  // A failed call whose status was a success: its body could not be decoded, and asking
  // again gives the same body.
  [[nodiscard]] static bool isUndecodable(const ZymApiError& error);
  // The code-3 failure of such a call.
  [[nodiscard]] static ZymApiException undecodable(const ZymApiError& error,
                                                   const Request& request);
  // The answer as text for a message: secret values hidden (zym_secret_scrub.h), white-space
  // runs folded, trimmed, at most 200 characters followed by "...".
  [[nodiscard]] static QString preview(const nlohmann::ordered_json& answer);
  // The JSON kind of a value ("array", "object", "string", ...).
  [[nodiscard]] static QString kindName(const nlohmann::ordered_json& value);
};

}  // namespace zym
