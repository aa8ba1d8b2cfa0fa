#pragma once

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace service {

// One base address of the back-end. Immutable.
struct ServerEntryPoint final {
  // "https://" and a host: no port, path, query, fragment, user information or trailing "/".
  QString url;
  // The machine behind the host; entries with equal gateways count as one machine.
  QString gateway;
  // Only ranks the rotation: flagged entries come after unflagged ones.
  bool sni = false;
  // Probed at start only when no regular entry answers; usable as the reserve filter allows.
  bool reserve = false;
  QString region = QStringLiteral("ru");
  // Lower ranks first.
  int priority = 100;

  // An entry, or none when the value is not a valid entry (nothing is reported).
  [[nodiscard]] static std::optional<ServerEntryPoint> fromJson(
      const nlohmann::ordered_json& value);
  // Whether the host ends with one of the service domain suffixes.
  [[nodiscard]] static bool allowedHost(const QString& host);

  // The service domain suffixes (each beginning with "."): ".zelvaro.app" and ".zelvaro.net"
  // unless ZELVARO_SERVER_DOMAINS names others (comma-separated).
  [[nodiscard]] static QStringList serviceDomains();
  // Replaces the suffixes (tests); an empty list restores the configured ones.
  static void setServiceDomains(QStringList suffixes);

  // "url|gateway|region|priority|sni|reserve".
  [[nodiscard]] QString signature() const;
  bool operator==(const ServerEntryPoint&) const = default;
};

}  // namespace service
