#pragma once

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>

namespace login {

// The sign-in methods the server has switched off. The last accepted answer is cached on the
// device ("marnetto_LOGIN_METHODS_BLOCKED", one per machine), so the set is known before the
// server answers at the next start. Every failure keeps the set as it was and is only logged.
// UI thread only.
class AvailableLoginMethods final {
 public:
  AvailableLoginMethods() = delete;

  static inline const QString kPreferenceKey = QStringLiteral("marnetto_LOGIN_METHODS_BLOCKED");
  static inline const QString kPath = QStringLiteral("/Api/Auth/AvailableLoginMethods");
  static constexpr std::chrono::milliseconds kTimeout{4000};

  // Reads the cache and applies it.
  [[nodiscard]] static QCoro::Task<> loadCached();
  // Asks the current server (the installed address source) and applies and caches an accepted
  // answer; nothing without an address.
  [[nodiscard]] static QCoro::Task<> refresh();
  // As refresh, against this server address.
  [[nodiscard]] static QCoro::Task<> refreshFrom(QString serverAddress);
  // Where refresh finds the current server address; by default (and for none) the central
  // controller's server list.
  static void setServerAddressSource(std::function<QString()> source);

  // {"blocked": [...]} with texts or {"method", "reason"} objects: true when accepted and
  // applied (the set is replaced as a whole, so an empty list unblocks everything).
  static bool applyResponse(const nlohmann::ordered_json& answer);
  // True while nothing was applied, or when the lower-cased name is not blocked.
  [[nodiscard]] static bool isAvailable(const QString& method);
  // The blocked names, sorted; empty while nothing was applied.
  [[nodiscard]] static QStringList blocked();

  // Forgets the set (tests).
  static void resetForTesting();
};

}  // namespace login
