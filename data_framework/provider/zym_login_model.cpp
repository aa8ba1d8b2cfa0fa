#include "data_framework/provider/zym_login_model.h"

namespace zym {
namespace {

nlohmann::ordered_json textOrNull(const std::optional<QString>& text) {
  return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json(nullptr);
}

}  // namespace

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
