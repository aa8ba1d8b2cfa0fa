#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>

namespace service {

// What server selection, the connection status and the connect attempts tell the
// crash-report service: breadcrumbs, messages with a scope, and tags on the current scope.
// The crash-report client installs itself here; until then everything goes to the debug
// log. Nothing reported here may carry tokens, passwords, codes or query strings.
class SelectionTelemetry {
 public:
  enum class Level { info, warning, error };

  struct Message final {
    QString text;
    Level level = Level::info;
    QStringList fingerprint;
    std::map<QString, QString> tags;
    QString contextName;
    QVariantMap context;
  };

  virtual ~SelectionTelemetry() = default;

  virtual void breadcrumb(const QString& message, const QString& category, Level level,
                          const QVariantMap& data) = 0;
  virtual void message(const Message& message) = 0;
  virtual void setTag(const QString& key, const QString& value) = 0;

  // The installed sink; a debug-log sink until another is installed. Never null.
  [[nodiscard]] static SelectionTelemetry& current();
  // None restores the debug-log sink.
  static void install(std::shared_ptr<SelectionTelemetry> sink);
};

// The network description tags ("net.type") that every selection report carries; the
// network context installs its own source at start. Until then: {"net.type": "unknown"}.
class NetworkTags final {
 public:
  using Source = std::function<std::map<QString, QString>()>;
  [[nodiscard]] static std::map<QString, QString> current();
  // An empty source restores the default.
  static void install(Source source);

  NetworkTags() = delete;
};

// Adds the network tags to report data.
void addNetworkTags(QVariantMap& data);

// The name of a failure's type for reports ("ZymApiException", "HttpFailure", ...).
[[nodiscard]] QString failureTypeName(const std::exception_ptr& failure);

}  // namespace service
