#include "data_framework/provider/zym_login_response.h"

#include "data_framework/transport/zym_call_support.h"

namespace zym {
namespace {

using Json = nlohmann::ordered_json;

// The value under `key` when present and not null, after checking its kind.
const Json* typed(const Json& json, const char* key, bool (Json::*isKind)() const noexcept,
                  const char* kindName) {
  const auto found = json.find(key);
  if (found == json.end() || found->is_null()) {
    return nullptr;
  }
  if (!((*found).*isKind)()) {
    throw Json::type_error::create(302, std::string(key) + " must be " + kindName, &*found);
  }
  return &*found;
}

}  // namespace

void ZymLoginResponse::fromJson(const nlohmann::ordered_json& json) {
  *this = ZymLoginResponse{};
  if (!json.is_object()) {
    return;
  }
  token = detail::zymJsonText(json.value("token", Json()));
  const Json* error = typed(json, "isError", &Json::is_boolean, "a boolean");
  isError = error != nullptr && error->get<bool>();
  errorMessage = detail::zymJsonText(json.value("errorMessage", Json()));
  const Json* code = typed(json, "errorCode", &Json::is_number_integer, "an integer");
  errorCode = code != nullptr ? code->get<std::int64_t>() : 0;
  const Json* anonymous = typed(json, "isAnonymous", &Json::is_boolean, "a boolean");
  isAnonymous = anonymous != nullptr && anonymous->get<bool>();
  // Read for its kind only: the wait that counts is secondsBeforeRepeat.
  (void)typed(json, "secondsRemaining", &Json::is_number, "a number");
  const Json* seconds = typed(json, "secondsBeforeRepeat", &Json::is_number, "a number");
  secondsBeforeRepeat = seconds != nullptr ? seconds->get<double>() : 0.0;
}

ZymLoginResponse ZymLoginResponse::parse(const nlohmann::ordered_json& json) {
  ZymLoginResponse response;
  response.fromJson(json);
  return response;
}

ZymLoginResponse ZymLoginResponse::failure(QString message, std::int64_t code) {
  ZymLoginResponse answer;
  answer.isError = true;
  answer.errorMessage = std::move(message);
  answer.errorCode = code;
  answer.isAnonymous = true;
  return answer;
}

}  // namespace zym
