#include "data_framework/provider/zym_login_response.h"

#include "data_framework/transport/zym_call_support.h"

namespace zym {

void ZymLoginResponse::fromJson(const nlohmann::ordered_json& json) {
  *this = ZymLoginResponse{};
  if (!json.is_object()) {
    return;
  }
  token = detail::zymJsonText(json.value("token", nlohmann::ordered_json()));
  const auto error = json.find("isError");
  isError = error != json.end() && error->is_boolean() && error->get<bool>();
  errorMessage = detail::zymJsonText(json.value("errorMessage", nlohmann::ordered_json()));
  const auto code = json.find("errorCode");
  errorCode = code != json.end() && code->is_number() ? code->get<int>() : 0;
  const auto anonymous = json.find("isAnonymous");
  isAnonymous = anonymous != json.end() && anonymous->is_boolean() && anonymous->get<bool>();
  const auto seconds = json.find("secondsBeforeRepeat");
  secondsBeforeRepeat =
      seconds != json.end() && seconds->is_number() ? seconds->get<double>() : 0.0;
  const auto remaining = json.find("secondsRemaining");
  if (remaining != json.end() && !remaining->is_null() && !remaining->is_number()) {
    throw nlohmann::json::type_error::create(302, "secondsRemaining must be a number", &*remaining);
  }
}

ZymLoginResponse ZymLoginResponse::parse(const nlohmann::ordered_json& json) {
  ZymLoginResponse response;
  response.fromJson(json);
  return response;
}

}  // namespace zym
