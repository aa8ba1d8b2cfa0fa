#include "model/live_settings.h"

#include "model/id_text.h"
#include "platform/runtime/errors.h"

#include <array>

namespace model {

namespace {

// Not empty after trimming and not the all-zero GUID.
bool liveSettingsHasId(const std::optional<QString>& value) {
  if (!value) return false;
  const QString text = value->trimmed();
  return !text.isEmpty() && text != kEmptyGuid;
}

const char* issueName(LiveSettingsResolutionIssue issue) {
  static constexpr std::array names = {"incompleteCustomGroup", "invalidCustomValues",
                                       "missingCustomPlaylist", "unsupportedPolicy"};
  return names[static_cast<std::size_t>(issue)];
}

}  // namespace

void LiveSettings::_requireWritable() const {
  if (runtime) throw runtime::StateError(QStringLiteral("Runtime LiveSettings cannot be written"));
}

QCoro::Task<> LiveSettings::post() {
  _requireWritable();
  co_await LiveSettingsGenerated::post();
}

nlohmann::ordered_json LiveSettings::toJson(const QStringList& excludeFields) const {
  _requireWritable();
  return LiveSettingsGenerated::toJson(excludeFields);
}

LiveSettingsLayer::LiveSettingsLayer(LiveSettingsOwner owner, std::optional<QString> settingsId,
                                     const nlohmann::ordered_json& values)
    : owner_(std::move(owner)), settingsId_(std::move(settingsId)) {
  if (!liveSettingsHasId(owner_.id) || !liveSettingsHasId(settingsId_)) {
    throw runtime::ArgumentError(
        QStringLiteral("Settings provenance requires owner and settings IDs"));
  }
  const auto notPrimitive = [] {
    return runtime::ArgumentError(
        QStringLiteral("Settings snapshots contain primitive values only"));
  };
  if (!values.is_object()) throw notPrimitive();
  for (const auto& [key, value] : values.items()) {
    LiveSettingsValue copy;
    if (value.is_null()) {
      copy = std::monostate{};
    } else if (value.is_boolean()) {
      copy = value.get<bool>();
    } else if (value.is_number_integer()) {
      copy = value.get<std::int64_t>();
    } else if (value.is_string()) {
      copy = QString::fromStdString(value.get<std::string>());
    } else {
      throw notPrimitive();
    }
    values_.insert(QString::fromStdString(key), std::move(copy));
  }
}

std::optional<QString> LiveSettingsLayer::storedOwnerId() const {
  const auto it = values_.constFind(QStringLiteral("ownerId"));
  if (it == values_.constEnd() || !std::holds_alternative<QString>(*it)) return std::nullopt;
  return std::get<QString>(*it);
}

namespace {
LiveSettingsResolver& resolverSlot() {
  static LiveSettingsResolver resolver;
  return resolver;
}
}  // namespace

void setLiveSettingsResolver(LiveSettingsResolver resolver) {
  resolverSlot() = std::move(resolver);
}

LiveSettingsHierarchy::LiveSettingsHierarchy(LiveSettingsOwner owner,
                                             std::vector<LiveSettingsOwner> chain,
                                             std::vector<LiveSettingsLayer> layers)
    : owner_(std::move(owner)), chain_(std::move(chain)), layers_(std::move(layers)) {
  if (const LiveSettingsResolver& resolve = resolverSlot()) {
    effective_ = resolve(layers_);
    // What the resolver builds stands for the settings in force, never for a stored layer.
    if (effective_) effective_->runtime = true;
  }
}

QString liveSettingsGroupName(LiveSettingsGroup group) {
  static constexpr std::array names = {"startPlaylist", "breakPlaylist", "endPlaylist",
                                       "partners",      "scoreScenario", "additionalStats",
                                       "placement",     "lineups"};
  return QString::fromLatin1(names[static_cast<std::size_t>(group)]);
}

QString liveSettingsPolicyField(LiveSettingsGroup group) {
  static constexpr std::array fields = {"startPlayListPolicy",    "breakPlayListPolicy",
                                        "endPlayListPolicy",      "autoStartPartnersPolicy",
                                        "scoreScenarioPolicy",    "additionalEventDisplayMode",
                                        "overlayPlacementPolicy", "lineupsDuringMatchPolicy"};
  return QString::fromLatin1(fields[static_cast<std::size_t>(group)]);
}

LiveSettingsRuntimeResolutionException::LiveSettingsRuntimeResolutionException(
    LiveSettingsGroup group, LiveSettingsResolutionIssue issue)
    : group_(group),
      issue_(issue),
      text_("LiveSettingsRuntimeResolutionException(" + liveSettingsGroupName(group).toStdString() +
            ", " + issueName(issue) + ")") {}

LiveSettingsSaveException::LiveSettingsSaveException(LiveSettingsSaveFailure failure)
    : failure_(failure),
      text_(std::string("LiveSettingsSaveException(") +
            (failure == LiveSettingsSaveFailure::conflict ? "conflict" : "denied") + ")") {}

LiveSettingsReadException::LiveSettingsReadException(LiveSettingsReadFailure failure)
    : failure_(failure) {
  static constexpr std::array names = {"invalidId",       "missingObject",     "incompleteObject",
                                       "wrongOwner",      "duplicateSettings", "cycle",
                                       "tooManyAncestors"};
  text_ =
      std::string("LiveSettingsReadException(") + names[static_cast<std::size_t>(failure)] + ")";
}

}  // namespace model
