#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/reactive/completer.h"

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
