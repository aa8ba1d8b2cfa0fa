#include "service/offline_start.h"

#include <QCryptographicHash>

#include "platform/preferences/preference_store.h"
#include "platform/runtime/bounded_json.h"
#include "platform/runtime/debug_print.h"

namespace service {
namespace {

constexpr const char* kNoId = "00000000-0000-0000-0000-000000000000";
constexpr std::size_t kMaxProfiles = 1000;
constexpr std::size_t kMaxTextBytes = 4096;

bool isId(const QString& id) { return !id.isEmpty() && id != QLatin1String(kNoId); }

bool readText(const nlohmann::ordered_json& json, const char* key, QString& out, bool optional) {
  if (!json.contains(key)) return optional;
  const auto& value = json[key];
  if (!value.is_string() || value.get_ref<const std::string&>().size() > kMaxTextBytes)
    return false;
  out = QString::fromStdString(value.get<std::string>());
  return true;
}

bool readBool(const nlohmann::ordered_json& json, const char* key, bool& out) {
  if (!json.contains(key) || !json[key].is_boolean()) return false;
  out = json[key].get<bool>();
  return true;
}

bool readInt(const nlohmann::ordered_json& json, const char* key, qint64& out) {
  if (!json.contains(key) || !json[key].is_number_integer()) return false;
  out = json[key].get<qint64>();
  return true;
}

bool hasContacts(const OfflineStartRecord& r) {
  return r.hasEmail && (r.skipWelcome || isId(r.currentTeamId));
}

}  // namespace

nlohmann::ordered_json OfflineStartRecord::toJson() const {
  nlohmann::ordered_json profiles = nlohmann::ordered_json::array();
  for (const QString& id : playerProfileIds) profiles.push_back(id.toStdString());
  return {{"userId", userId.toStdString()},
          {"tokenFingerprint", tokenFingerprint.toStdString()},
          {"userType", userType},
          {"currentPlayerId", currentPlayerId.toStdString()},
          {"currentTeamId", currentTeamId.toStdString()},
          {"organizerId", organizerId.toStdString()},
          {"playerProfileIds", profiles},
          {"hasEmail", hasEmail},
          {"skipWelcome", skipWelcome},
          {"canEditBanners", canEditBanners},
          {"languageCode", languageCode.toStdString()},
          {"savedAt", savedAt}};
}

std::optional<OfflineStartRecord> OfflineStartRecord::fromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) return std::nullopt;
  OfflineStartRecord r;
  qint64 type = 0;
  if (!readText(json, "userId", r.userId, false) ||
      !readText(json, "tokenFingerprint", r.tokenFingerprint, false) ||
      !readInt(json, "userType", type) ||
      !readText(json, "currentPlayerId", r.currentPlayerId, false) ||
      !readText(json, "currentTeamId", r.currentTeamId, false) ||
      !readText(json, "organizerId", r.organizerId, true) ||
      !readBool(json, "hasEmail", r.hasEmail) || !readBool(json, "skipWelcome", r.skipWelcome) ||
      !readBool(json, "canEditBanners", r.canEditBanners) ||
      !readText(json, "languageCode", r.languageCode, false) ||
      !readInt(json, "savedAt", r.savedAt)) {
    return std::nullopt;
  }
  if (type < INT_MIN || type > INT_MAX) return std::nullopt;
  r.userType = static_cast<int>(type);
  if (json.contains("playerProfileIds")) {
    const auto& ids = json["playerProfileIds"];
    if (!ids.is_array() || ids.size() > kMaxProfiles) return std::nullopt;
    for (const auto& id : ids) {
      if (!id.is_string()) return std::nullopt;
      r.playerProfileIds << QString::fromStdString(id.get<std::string>());
    }
  }
  return r;
}

QCoro::Task<> OfflineStartRecord::save() const {
  try {
    preferences::PreferenceStore::instance()->setValue(kKey, toJson());
  } catch (const std::exception& error) {
    runtime::debugPrint(QStringLiteral("[offline start] could not save: ") +
                        QString::fromUtf8(error.what()));
  }
  co_return;
}

QCoro::Task<std::optional<OfflineStartRecord>> OfflineStartRecord::load() {
  try {
    auto value = preferences::PreferenceStore::instance()->value(kKey);
    if (!value) co_return std::nullopt;
    // A record kept as text is decoded with the nesting bound.
    if (value->is_string()) *value = runtime::parseBoundedJson(value->get<std::string>(), 8);
    if (runtime::jsonDeeperThan(*value, 8)) co_return std::nullopt;
    co_return fromJson(*value);
  } catch (const std::exception& error) {
    runtime::debugPrint(QStringLiteral("[offline start] stored record unreadable: ") +
                        QString::fromUtf8(error.what()));
    co_return std::nullopt;
  }
}

QCoro::Task<> OfflineStartRecord::forget() {
  try {
    preferences::PreferenceStore::instance()->remove(kKey);
  } catch (const std::exception& error) {
    runtime::debugPrint(QStringLiteral("[offline start] could not forget: ") +
                        QString::fromUtf8(error.what()));
  }
  co_return;
}

QString OfflineStartRecord::snapshotVariant() const {
  switch (userType) {
    case 1:
      return QStringLiteral("player");
    case 2:
      return QStringLiteral("coach");
    case 3:
      return QStringLiteral("parent");
    case 4:
      return QStringLiteral("organizer");
    case 6:
      return QStringLiteral("referee");
    default:
      return {};
  }
}

QString OfflineStartRecord::snapshotHero() const {
  switch (userType) {
    case 1:
      return QStringLiteral("player");
    case 2:
      return QStringLiteral("teams");
    case 3:
      return QStringLiteral("children");
    case 4:
      return QStringLiteral("own");
    case 6:
      return QStringLiteral("cards");
    default:
      return {};
  }
}

QString offlineStartTokenFingerprint(const QString& token) {
  if (token.isEmpty()) return {};
  return QString::fromLatin1(
      QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString offlineStartVerdictName(OfflineStartVerdict verdict) {
  switch (verdict) {
    case OfflineStartVerdict::go:
      return QStringLiteral("go");
    case OfflineStartVerdict::noSnapshot:
      return QStringLiteral("noSnapshot");
    case OfflineStartVerdict::notEligible:
      return QStringLiteral("notEligible");
    case OfflineStartVerdict::stale:
      return QStringLiteral("stale");
    case OfflineStartVerdict::startIntent:
      return QStringLiteral("startIntent");
    case OfflineStartVerdict::tokenMismatch:
      return QStringLiteral("tokenMismatch");
  }
  return {};
}

QCoro::Task<OfflineStartVerdict> decideOfflineStart(SnapshotTest hasFreshSnapshot,
                                                    bool startIntentPending,
                                                    std::chrono::milliseconds now,
                                                    OfflineStartRecord record,
                                                    QString currentToken) {
  if (startIntentPending) co_return OfflineStartVerdict::startIntent;
  const auto age = now - std::chrono::milliseconds(record.savedAt);
  if (age < std::chrono::milliseconds(0) || age > kOfflineStartMaxAge) {
    co_return OfflineStartVerdict::stale;
  }
  if (!isId(record.userId) || record.snapshotVariant().isEmpty()) {
    co_return OfflineStartVerdict::notEligible;
  }
  if (record.userType == 1 && !isId(record.currentPlayerId))
    co_return OfflineStartVerdict::notEligible;
  if (record.userType == 3 &&
      std::none_of(record.playerProfileIds.begin(), record.playerProfileIds.end(), isId)) {
    co_return OfflineStartVerdict::notEligible;
  }
  if (record.userType == 4 && !isId(record.organizerId)) co_return OfflineStartVerdict::notEligible;
  if (!record.hasEmail) co_return OfflineStartVerdict::notEligible;
  if (record.userType != 4 && record.userType != 6 && !hasContacts(record)) {
    co_return OfflineStartVerdict::notEligible;
  }
  const QString fingerprint = offlineStartTokenFingerprint(currentToken);
  if (fingerprint.isEmpty() || fingerprint != record.tokenFingerprint) {
    co_return OfflineStartVerdict::tokenMismatch;
  }
  const bool snapshot = hasFreshSnapshot ? co_await hasFreshSnapshot(record.userId) : false;
  co_return snapshot ? OfflineStartVerdict::go : OfflineStartVerdict::noSnapshot;
}

OfflineStart& OfflineStart::instance() {
  static OfflineStart state;
  return state;
}

void OfflineStart::begin(OfflineStartRecord record) {
  phase_ = OfflineStartPhase::pending;
  record_ = std::move(record);
  // A signal still open (after a rejection) is kept, so its waiters go on with this start.
  if (!online_ || online_->isCompleted()) online_ = reactive::Completer<bool>();
}

void OfflineStart::markShown() {
  if (phase_ == OfflineStartPhase::pending) phase_ = OfflineStartPhase::shown;
}

bool OfflineStart::markOnline() {
  const bool wasShown = phase_ == OfflineStartPhase::shown;
  phase_ = OfflineStartPhase::idle;
  record_.reset();
  if (online_) online_->complete(true);
  return wasShown;
}

void OfflineStart::markRejected() {
  phase_ = OfflineStartPhase::idle;
  record_.reset();
}

reactive::Completer<bool> OfflineStart::online() const {
  if (online_) return *online_;
  reactive::Completer<bool> done;
  done.complete(true);
  return done;
}

void OfflineStart::resetForTests() {
  phase_ = OfflineStartPhase::idle;
  record_.reset();
  online_.reset();
}

}  // namespace service
