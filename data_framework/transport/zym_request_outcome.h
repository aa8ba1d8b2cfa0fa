#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "data_framework/transport/zym_api_error.h"

namespace http {
class HttpFailure;
}

namespace zym {

// The result of one server call, told to the application's observer (connection status,
// server selection, boot stages).
struct ZymRequestOutcome final {
  using Observer = std::function<void(const ZymRequestOutcome& outcome)>;

  // The address without query and fragment.
  QString url;
  // The call's label ("CheckToken", the address of an object-API call).
  QString function;
  std::optional<int> statusCode;
  std::optional<ZymHttpFailureKind> errorType;
  std::optional<QString> error;

  // The one observer of the run; none until the application installs it.
  [[nodiscard]] static Observer& observer();

  // Tells the observer, when there is one; a failing observer is logged, never rethrown.
  static void notify(const QString& function, const QString& url,
                     std::optional<int> statusCode = std::nullopt,
                     std::optional<ZymHttpFailureKind> errorType = std::nullopt,
                     std::optional<QString> error = std::nullopt);
  // The status of the failure's answer (none without one), its kind, and, without an answer,
  // its cause (else its message) as the error.
  static void notifyHttpFailure(const http::HttpFailure& failure, const QString& function,
                                const QString& url);
  // The address cut before the first "?" or "#"; none gives the empty text.
  [[nodiscard]] static QString stripQuery(const std::optional<QString>& url);
};

}  // namespace zym
