#include "data_framework/provider/zym_auth_records.h"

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

nlohmann::ordered_json textOrNull(const std::optional<QString>& text) {
  return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json(nullptr);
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

nlohmann::ordered_json ZymLoginModel::toJson() {
  QString typeText;
  if (loginTypeText) {
    typeText = *loginTypeText;
  } else if (loginType) {
    typeText =
        *loginType == ZymLoginType::email ? QStringLiteral("email") : QStringLiteral("phone");
  }
  loginTypeText = typeText;
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["phoneNumber"] = textOrNull(phoneNumber);
  json["securityCode"] = textOrNull(securityCode);
  json["loginType"] = typeText.toStdString();
  json["register"] =
      registerUser ? nlohmann::ordered_json(*registerUser) : nlohmann::ordered_json(nullptr);
  json["newPassword"] = textOrNull(newPassword);
  json["code"] = textOrNull(code);
  json["state"] = textOrNull(state);
  json["deviceId"] = textOrNull(deviceId);
  json["payload"] = payload ? *payload : nlohmann::ordered_json(nullptr);
  return json;
}

}  // namespace zym
