#pragma once

#include <exception>

#include "data_framework/transport/zym_api_exception.h"

namespace http {
class HttpFailure;
}

namespace zym {

// How failed HTTP calls reach callers.
class ZymCallFailure final {
 public:
  // A single named call: the status is kept as the code and not interpreted; the message is
  // the server's, else the client's cause, else "Internet connection error".
  [[nodiscard]] static ZymApiException ofSingleCall(const http::HttpFailure& failure);
  // An object-API call: the first matching rule of the status (400, 401, 409, 403, 500),
  // then time-outs, then any other failure of the client. Every rule keeps the client's
  // failure kind.
  [[nodiscard]] static std::exception_ptr ofListCall(const http::HttpFailure& failure);

  ZymCallFailure() = delete;
};

}  // namespace zym
