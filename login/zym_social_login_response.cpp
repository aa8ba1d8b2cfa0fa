#include "login/zym_social_login_response.h"

#include "platform/runtime/bounded_json.h"

namespace login {
namespace {

QString textOf(const nlohmann::ordered_json& json, const char* key) {
  const auto found = json.find(key);
  if (found == json.end() || found->is_null()) return {};
  return QString::fromStdString(found->get<std::string>());
}

}  // namespace

ZymSocialLoginResponse ZymSocialLoginResponse::fromJson(const nlohmann::ordered_json& json) {
  ZymSocialLoginResponse response;
  if (!json.is_object()) return response;
  response.state = textOf(json, "state");
  response.code = textOf(json, "code");
  response.deviceId = textOf(json, "device_id");
  response.loginType = textOf(json, "loginType");
  const auto payload = json.find("payload");
  if (payload != json.end()) {
    if (payload->is_object()) {
      response.payload = *payload;
    } else if (payload->is_string() && !payload->get<std::string>().empty()) {
      try {
        const auto decoded = runtime::parseBoundedJson(payload->get_ref<const std::string&>());
        if (decoded.is_object()) response.payload = decoded;
      } catch (const std::exception&) {
        response.payload.reset();
      }
    }
  }
  return response;
}

zym::ZymLoginModel ZymSocialLoginResponse::toLoginModel() const {
  zym::ZymLoginModel model;
  model.registerUser = false;
  model.code = code;
  model.deviceId = deviceId;
  model.payload = payload;
  model.state = state;
  model.loginTypeText = loginType;
  return model;
}

nlohmann::ordered_json ZymSocialLoginResponse::toJson() const { return toLoginModel().toJson(); }

ZymSocialLoginException::ZymSocialLoginException(QString message, QString methodName,
                                                 std::int64_t code)
    : std::runtime_error(message.toStdString()),
      message_(std::move(message)),
      methodName_(std::move(methodName)),
      code_(code) {}

QString ZymSocialLoginException::toString() const {
  return QStringLiteral("Social login refused (%1, code %2): %3")
      .arg(methodName_.isEmpty() ? QStringLiteral("unknown method") : methodName_)
      .arg(code_)
      .arg(message_.isEmpty() ? QStringLiteral("no message from server") : message_);
}

}  // namespace login
