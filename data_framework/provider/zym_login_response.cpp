#include "data_framework/provider/zym_login_response.h"

namespace zym {
namespace {

QString textOf(const nlohmann::ordered_json& value) {
  if (value.is_null()) {
    return {};
  }
  if (value.is_string()) {
    return QString::fromStdString(value.get<std::string>());
  }
  return QString::fromStdString(value.dump());
}

}  // namespace

void ZymLoginResponse::fromJson(const nlohmann::ordered_json& json) {
  *this = ZymLoginResponse{};
  if (!json.is_object()) {
    return;
  }
  token = textOf(json.value("token", nlohmann::ordered_json()));
  const auto error = json.find("isError");
  isError = error != json.end() && error->is_boolean() && error->get<bool>();
  errorMessage = textOf(json.value("errorMessage", nlohmann::ordered_json()));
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
