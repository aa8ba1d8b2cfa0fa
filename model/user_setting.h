#pragma once

#include "data_framework/records/zym_enum.h"
#include "platform/datetime/date_time.h"
#include "platform/runtime/fire_and_forget.h"

#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// Typed access to the per-user settings the server keeps (one UserSettings record per key,
// its value as JSON text), and small start-up helpers.
namespace model {

// ---- user settings access ----

// What a write waits for before it stores anything: the central controller installs the
// wait for the user's settings (which also releases a deferred settings load). None
// installed: writes go ahead at once.
using UserSettingsReadyGate = std::function<QCoro::Task<>()>;
void setUserSettingsReadyGate(UserSettingsReadyGate gate);

// Waits for the settings, then stores the text under the key through the user settings
// controller; without a controller nothing is stored.
[[nodiscard]] QCoro::Task<> setUserSetting(QString key, QString text);
[[nodiscard]] QCoro::Task<> setUserSettingJson(QString key, nlohmann::ordered_json value);
// The stored value of a key decoded from JSON (bounded); none without a controller, a
// record or a readable value.
[[nodiscard]] std::optional<nlohmann::ordered_json> storedUserSettingJson(const QString& key);

template <class T>
struct IsEnumPointer : std::false_type {};
template <class E>
struct IsEnumPointer<std::shared_ptr<const E>> : std::is_base_of<zym::ZymEnum, E> {};

// One per-user setting: its key and the value it has when nothing (readable) is stored.
// T is std::int64_t, bool, double, QString or an enumeration value std::shared_ptr<const E>.
template <class T>
class UserSetting final {
 public:
  UserSetting(QString key, T defaultValue)
      : key_(std::move(key)), default_(std::move(defaultValue)) {}

  [[nodiscard]] const QString& key() const { return key_; }

  // The stored value; the default without a settings controller, a record, or a stored
  // value of the setting's kind.
  [[nodiscard]] T getSetting() const {
    const auto stored = storedUserSettingJson(key_);
    if (!stored) return default_;
    if constexpr (IsEnumPointer<T>::value) {
      using E = typename T::element_type;
      if (!stored->is_number_integer()) return default_;
      const auto value = stored->template get<std::int64_t>();
      const auto member = E::fromValue(value);
      if (!member || member->value() != value) return default_;
      return member;
    } else if constexpr (std::is_same_v<T, QString>) {
      return stored->is_string() ? QString::fromStdString(stored->template get<std::string>())
                                 : default_;
    } else if constexpr (std::is_same_v<T, bool>) {
      return stored->is_boolean() ? stored->template get<bool>() : default_;
    } else if constexpr (std::is_integral_v<T>) {
      return stored->is_number_integer() ? stored->template get<T>() : default_;
    } else {
      return stored->is_number() ? stored->template get<T>() : default_;
    }
  }

  // Stores the value; the caller does not wait for it.
  void setSetting(const T& value) const {
    nlohmann::ordered_json encoded;
    if constexpr (IsEnumPointer<T>::value) {
      encoded = value ? nlohmann::ordered_json(value->value()) : nlohmann::ordered_json();
    } else if constexpr (std::is_same_v<T, QString>) {
      encoded = value.toStdString();
    } else {
      encoded = value;
    }
    runtime::fireAndForget(setUserSettingJson(key_, std::move(encoded)));
  }

 private:
  QString key_;
  T default_;
};

// How often a one-time hint was shown and whether the user dismissed it.
struct OneTimeHintRecord final {
  int shownCount = 0;
  bool dismissed = false;
  [[nodiscard]] bool operator==(const OneTimeHintRecord&) const = default;
  [[nodiscard]] nlohmann::ordered_json toJson() const;
  [[nodiscard]] static OneTimeHintRecord fromJson(const nlohmann::ordered_json& json);
};

// One-time hints kept in the user's settings under "hint.<id>".
namespace UserSettingsOneTimeHintStore {
[[nodiscard]] QString key(const QString& id);
// The stored record; count 0 and not dismissed when there is none.
[[nodiscard]] OneTimeHintRecord read(const QString& id);
// Stores the record when there is a settings controller; otherwise nothing.
[[nodiscard]] QCoro::Task<> write(QString id, OneTimeHintRecord record);
}  // namespace UserSettingsOneTimeHintStore

// Whether the address is one of Apple's private relay addresses.
[[nodiscard]] bool isApplePrivateRelayEmail(const QString& email);

// One campaign attribution touch as the back-end receives it.
struct AttributionTouchDto final {
  QString touchId;
  QString anonymousId;
  QString campaignId;
  QString mechanic;
  QString rawPayload;
  datetime::DateTime occurredAt;
  // "occurredAt" in UTC, ISO-8601.
  [[nodiscard]] nlohmann::ordered_json toJson() const;
};

}  // namespace model
