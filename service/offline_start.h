#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/reactive/completer.h"

namespace zym {
class ZymDataItem;
}

namespace service {

// What the device keeps of the last signed-in user for a start without the server.
struct OfflineStartRecord final {
  inline static const QString kKey = QStringLiteral("offline_start_v1");

  QString userId;
  QString tokenFingerprint;
  int userType = 0;
  QString currentPlayerId;
  QString currentTeamId;
  QString organizerId;
  QStringList playerProfileIds;
  bool hasEmail = false;
  bool skipWelcome = false;
  bool canEditBanners = false;
  QString languageCode;
  // Milliseconds since the epoch.
  qint64 savedAt = 0;

  // From the signed-in user's record (a UserItem), the saving time and the session token.
  [[nodiscard]] static OfflineStartRecord fromUser(const zym::ZymDataItem& user,
                                                   std::chrono::milliseconds savedAt,
                                                   const QString& token);
  // A new UserItem with the id, type, player, team, organiser, flags and one new cached
  // "playerProfiles" row per stored id; e-mail and language are not restored. Null when the
  // type is not registered.
  [[nodiscard]] std::shared_ptr<zym::ZymDataItem> toUserItem() const;

  [[nodiscard]] nlohmann::ordered_json toJson() const;
  // None when any field has the wrong type.
  [[nodiscard]] static std::optional<OfflineStartRecord> fromJson(
      const nlohmann::ordered_json& json);

  // The preference store; failures are swallowed (a damaged record reads as none).
  [[nodiscard]] QCoro::Task<> save() const;
  [[nodiscard]] static QCoro::Task<std::optional<OfflineStartRecord>> load();
  [[nodiscard]] static QCoro::Task<> forget();

  // Keys of the dashboard snapshot store: "player", "coach", ... or "" for other types.
  [[nodiscard]] QString snapshotVariant() const;
  [[nodiscard]] QString snapshotHero() const;

  bool operator==(const OfflineStartRecord&) const = default;
};

// "" for an empty token, else the lower-case hexadecimal SHA-256 of its UTF-8 bytes.
[[nodiscard]] QString offlineStartTokenFingerprint(const QString& token);

// The user's "userType" as an integer: an enumeration value or integer as is, a text as the
// integer it spells, else 0.
[[nodiscard]] int offlineStartUserTypeValue(const zym::ZymDataItem& user);

// Whether the dashboards are switched on for this user; the dashboards install the real test.
using DashboardGate = std::function<bool(const zym::ZymDataItem& user)>;

// Whether a record may be kept for the user.
[[nodiscard]] bool offlineStartEligibleUser(const std::shared_ptr<zym::ZymDataItem>& user,
                                            const DashboardGate& dashboardEnabledFor);

enum class OfflineStartVerdict { go, noSnapshot, notEligible, stale, startIntent, tokenMismatch };

[[nodiscard]] QString offlineStartVerdictName(OfflineStartVerdict verdict);

using SnapshotTest = std::function<QCoro::Task<bool>(QString userId)>;

inline constexpr std::chrono::milliseconds kOfflineStartMaxAge = std::chrono::hours(24 * 7);

// Whether the record may open the dashboard now; the first matching rule wins.
[[nodiscard]] QCoro::Task<OfflineStartVerdict> decideOfflineStart(SnapshotTest hasFreshSnapshot,
                                                                  bool startIntentPending,
                                                                  std::chrono::milliseconds now,
                                                                  OfflineStartRecord record,
                                                                  QString currentToken);

enum class OfflineStartPhase { idle, pending, shown };

// The process-wide phase of an offline start.
class OfflineStart final {
 public:
  [[nodiscard]] static OfflineStart& instance();

  void begin(OfflineStartRecord record);
  void markShown();
  // Whether the phase was shown; completes the online signal.
  bool markOnline();
  // Back to idle without completing the online signal.
  void markRejected();

  [[nodiscard]] OfflineStartPhase phase() const { return phase_; }
  [[nodiscard]] const std::optional<OfflineStartRecord>& record() const { return record_; }
  // Completes when the session is online; already complete before the first offline start.
  [[nodiscard]] reactive::Completer<bool> online() const;

  void resetForTests();

 private:
  OfflineStart() = default;

  OfflineStartPhase phase_ = OfflineStartPhase::idle;
  std::optional<OfflineStartRecord> record_;
  std::optional<reactive::Completer<bool>> online_;
};

}  // namespace service
