#pragma once

#include "model/generated/live_settings_generated.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace model {

// Live settings of an organiser, a tournament (main or child) or a match; a lower level
// inherits what it does not set from the levels above it.
class LiveSettings : public LiveSettingsGenerated {
 public:
  // ---- live settings ----
  // True for a record built in memory from the effective values of a chain: it stands for
  // the settings in force and is never a stored layer, so it is never written.
  bool runtime = false;

  // Both throw runtime::StateError "Runtime LiveSettings cannot be written" for a runtime
  // record; nothing is sent.
  [[nodiscard]] QCoro::Task<> post() override;
  [[nodiscard]] nlohmann::ordered_json toJson(const QStringList& excludeFields = {}) const;

 private:
  void _requireWritable() const;
};

enum class LiveSettingsScope { organizer, tournament, match };

struct LiveSettingsOwner final {
  LiveSettingsScope scope = LiveSettingsScope::organizer;
  QString id;
  [[nodiscard]] bool operator==(const LiveSettingsOwner&) const = default;
};

// A field value of a settings snapshot: none, an integer, a boolean or a text.
using LiveSettingsValue = std::variant<std::monostate, std::int64_t, bool, QString>;

// The stored settings of one owner as read: immutable.
class LiveSettingsLayer final {
 public:
  // Throws runtime::ArgumentError when the owner or settings id is unset, or a value is not
  // a primitive (none, integer, boolean, text).
  LiveSettingsLayer(LiveSettingsOwner owner, std::optional<QString> settingsId,
                    const nlohmann::ordered_json& values);

  [[nodiscard]] const LiveSettingsOwner& owner() const { return owner_; }
  [[nodiscard]] const std::optional<QString>& settingsId() const { return settingsId_; }
  [[nodiscard]] const QHash<QString, LiveSettingsValue>& values() const { return values_; }
  // The value under "ownerId" when it is a text.
  [[nodiscard]] std::optional<QString> storedOwnerId() const;

 private:
  LiveSettingsOwner owner_;
  std::optional<QString> settingsId_;
  QHash<QString, LiveSettingsValue> values_;
};

// Merges the layers of a chain (most specific first) group by group into the settings in
// force; the live broadcast settings editor installs it.
using LiveSettingsResolver =
    std::function<std::shared_ptr<LiveSettings>(const std::vector<LiveSettingsLayer>& layers)>;
void setLiveSettingsResolver(LiveSettingsResolver resolver);

// The effective settings of an owner and the owners they were read from.
class LiveSettingsHierarchy final {
 public:
  // Resolves once, here; none without an installed resolver.
  LiveSettingsHierarchy(LiveSettingsOwner owner, std::vector<LiveSettingsOwner> chain,
                        std::vector<LiveSettingsLayer> layers);

  [[nodiscard]] const LiveSettingsOwner& owner() const { return owner_; }
  // From the match (when the owner is one) up to the organiser.
  [[nodiscard]] const std::vector<LiveSettingsOwner>& chain() const { return chain_; }
  [[nodiscard]] const std::vector<LiveSettingsLayer>& layers() const { return layers_; }
  // A runtime record: it cannot be posted.
  [[nodiscard]] const std::shared_ptr<LiveSettings>& effectiveSettings() const {
    return effective_;
  }

 private:
  LiveSettingsOwner owner_;
  std::vector<LiveSettingsOwner> chain_;
  std::vector<LiveSettingsLayer> layers_;
  std::shared_ptr<LiveSettings> effective_;
};

enum class LiveSettingsGroup {
  startPlaylist,
  breakPlaylist,
  endPlaylist,
  partners,
  scoreScenario,
  additionalStats,
  placement,
  lineups
};
[[nodiscard]] QString liveSettingsGroupName(LiveSettingsGroup group);
// The field that holds the group's policy.
[[nodiscard]] QString liveSettingsPolicyField(LiveSettingsGroup group);

enum class LiveSettingsPillKind { inherit, own, off };
enum class LiveSettingsResolutionIssue {
  incompleteCustomGroup,
  invalidCustomValues,
  missingCustomPlaylist,
  unsupportedPolicy
};
enum class LiveSettingsSaveFailure { conflict, denied };
enum class LiveSettingsReadFailure {
  invalidId,
  missingObject,
  incompleteObject,
  wrongOwner,
  duplicateSettings,
  cycle,
  tooManyAncestors
};

class LiveSettingsRuntimeResolutionException final : public std::exception {
 public:
  LiveSettingsRuntimeResolutionException(LiveSettingsGroup group,
                                         LiveSettingsResolutionIssue issue);
  [[nodiscard]] LiveSettingsGroup group() const { return group_; }
  [[nodiscard]] LiveSettingsResolutionIssue issue() const { return issue_; }
  [[nodiscard]] QString toString() const { return QString::fromStdString(text_); }
  [[nodiscard]] const char* what() const noexcept override { return text_.c_str(); }

 private:
  LiveSettingsGroup group_;
  LiveSettingsResolutionIssue issue_;
  std::string text_;
};

class LiveSettingsSaveException final : public std::exception {
 public:
  explicit LiveSettingsSaveException(LiveSettingsSaveFailure failure);
  [[nodiscard]] LiveSettingsSaveFailure failure() const { return failure_; }
  [[nodiscard]] QString toString() const { return QString::fromStdString(text_); }
  [[nodiscard]] const char* what() const noexcept override { return text_.c_str(); }

 private:
  LiveSettingsSaveFailure failure_;
  std::string text_;
};

class LiveSettingsReadException final : public std::exception {
 public:
  explicit LiveSettingsReadException(LiveSettingsReadFailure failure);
  [[nodiscard]] LiveSettingsReadFailure failure() const { return failure_; }
  [[nodiscard]] QString toString() const { return QString::fromStdString(text_); }
  [[nodiscard]] const char* what() const noexcept override { return text_.c_str(); }

 private:
  LiveSettingsReadFailure failure_;
  std::string text_;
};

}  // namespace model
