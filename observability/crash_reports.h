#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace observability {

enum class CrashReportLevel { info, warning, error };

// What one captured message carries besides its text.
struct CrashReportScope final {
  QStringList fingerprint;
  QMap<QString, QString> tags;
  // Named context objects ("boot" → {...}).
  QMap<QString, QJsonObject> contexts;
  // Cleared scope: no user and no breadcrumbs go with the event.
  bool cleared = false;
};

struct CrashReportEvent final {
  QString message;
  CrashReportLevel level = CrashReportLevel::info;
  CrashReportScope scope;
};

struct CrashReportBreadcrumb final {
  QString message;
  QString category;
  QVariantMap data;
  CrashReportLevel level = CrashReportLevel::info;
  QDateTime timestamp;
};

// The crash-report client as the start-up sees it: messages, breadcrumbs and process-wide
// tags. Until a client is installed everything is dropped. Every event and breadcrumb is
// scrubbed before it reaches the client (scrubCrashReportEvent), and a failing client never
// reaches the caller.
class CrashReports final {
 public:
  struct Client {
    std::function<void(const CrashReportEvent&)> capture;
    std::function<void(const CrashReportBreadcrumb&)> breadcrumb;
    std::function<void(const QString& key, const QString& value)> setTag;
  };

  CrashReports() = delete;

  // Installs the client; an empty one drops everything again. Returns the previous one.
  static Client install(Client client);
  [[nodiscard]] static bool isInstalled();

  static void captureMessage(const QString& message, CrashReportLevel level,
                             CrashReportScope scope);
  static void addBreadcrumb(CrashReportBreadcrumb breadcrumb);
  static void setTag(const QString& key, const QString& value);
};

// Secrets out of a text: values of secret query parameters and JSON members hidden, and any
// address cut before its query ("https://host/p?q=1" → "https://host/p").
[[nodiscard]] QString scrubReportText(const QString& text);
// A JSON object with the values of secret keys hidden and every text scrubbed, at any depth.
[[nodiscard]] QJsonObject scrubReportObject(const QJsonObject& object);
[[nodiscard]] QVariantMap scrubReportMap(const QVariantMap& map);
// What leaves the process: the event with message, tags, fingerprint and contexts scrubbed.
[[nodiscard]] CrashReportEvent scrubCrashReportEvent(CrashReportEvent event);
[[nodiscard]] CrashReportBreadcrumb scrubCrashReportBreadcrumb(CrashReportBreadcrumb breadcrumb);

}  // namespace observability
