#include "data_framework/settings/zym_user_settings_controller.h"
#include "model/user_setting.h"
#include "platform/runtime/bounded_json.h"

#include <string_view>

namespace model {

namespace {

// The values stored here are small; anything nested deeper is not ours.
constexpr int kMaxSettingDepth = 32;

UserSettingsReadyGate& readyGate() {
  static UserSettingsReadyGate gate;
  return gate;
}

}  // namespace

void setUserSettingsReadyGate(UserSettingsReadyGate gate) { readyGate() = std::move(gate); }

QCoro::Task<> setUserSetting(QString key, QString text) {
  if (const UserSettingsReadyGate gate = readyGate()) co_await gate();
  const auto settings = zym::ZymUserSettingsController::instance();
  if (!settings) co_return;
  co_await settings->setSettingItem(std::move(key), std::move(text));
}

QCoro::Task<> setUserSettingJson(QString key, nlohmann::ordered_json value) {
  co_await setUserSetting(std::move(key), QString::fromStdString(value.dump()));
}

std::optional<nlohmann::ordered_json> storedUserSettingJson(const QString& key) {
  const auto settings = zym::ZymUserSettingsController::instance();
  if (!settings) return std::nullopt;
  const auto record = settings->getSettingItem(key);
  if (!record) return std::nullopt;
  const std::string text = record->stringValue(QStringLiteral("settings")).toStdString();
  try {
    return runtime::parseBoundedJson(std::string_view(text), kMaxSettingDepth);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

nlohmann::ordered_json OneTimeHintRecord::toJson() const {
  return {{"shownCount", shownCount}, {"dismissed", dismissed}};
}

OneTimeHintRecord OneTimeHintRecord::fromJson(const nlohmann::ordered_json& json) {
  OneTimeHintRecord record;
  if (!json.is_object()) return record;
  if (const auto it = json.find("shownCount"); it != json.end() && it->is_number_integer()) {
    record.shownCount = static_cast<int>(it->get<std::int64_t>());
  }
  if (const auto it = json.find("dismissed"); it != json.end() && it->is_boolean()) {
    record.dismissed = it->get<bool>();
  }
  return record;
}

namespace UserSettingsOneTimeHintStore {

QString key(const QString& id) { return QStringLiteral("hint.") + id; }

OneTimeHintRecord read(const QString& id) {
  const auto stored = storedUserSettingJson(key(id));
  return stored ? OneTimeHintRecord::fromJson(*stored) : OneTimeHintRecord{};
}

QCoro::Task<> write(QString id, OneTimeHintRecord record) {
  if (!zym::ZymUserSettingsController::instance()) co_return;
  co_await setUserSetting(key(id), QString::fromStdString(record.toJson().dump()));
}

}  // namespace UserSettingsOneTimeHintStore

bool isApplePrivateRelayEmail(const QString& email) {
  // The mail domain of Apple's private e-mail relay.
  static const QString relayDomain = QStringLiteral("privaterelay.appleid.com");
  const QString address = email.trimmed();
  const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
  if (at < 0) return false;
  return address.mid(at + 1).toLower() == relayDomain;
}

nlohmann::ordered_json AttributionTouchDto::toJson() const {
  return {{"touchId", touchId.toStdString()},
          {"anonymousId", anonymousId.toStdString()},
          {"campaignId", campaignId.toStdString()},
          {"mechanic", mechanic.toStdString()},
          {"rawPayload", rawPayload.toStdString()},
          {"occurredAt", occurredAt.toUtc().toIsoString().toStdString()}};
}

}  // namespace model
