#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QUrl>

namespace services {

// The start link: captured into the pending start link when the splash start-up will open
// its page, or turned into the first route of the route table otherwise. UI thread only.
class DeepLinkStartupService final {
 public:
  DeepLinkStartupService() = delete;

  static constexpr const char* kDefaultInitialRoute = "/match";

  // Run once before the application root is built; never throws.
  [[nodiscard]] static QCoro::Task<> configureInitialRoute();
  // The route table's start route: kDefaultInitialRoute until configureInitialRoute changed it.
  [[nodiscard]] static QString initialRoute();
  static void setInitialRoute(QString route);

  // The route a link opens: its normalised path with its query (links that arrive while the
  // application runs are opened the same way).
  [[nodiscard]] static QString routeForLink(const QUrl& link);

  [[nodiscard]] static QString _normalizeInitialNativeLinkPath(const QUrl& link);
  // True when the link went into the pending start link for the splash start-up to open.
  static bool _captureInitialNativeDeepLink(const QUrl& link);
  [[nodiscard]] static QString _buildRouteFromUri(const QUrl& link, const QString& path);
  // The link's query parameters, one value per key (the last one given).
  [[nodiscard]] static QMap<QString, QString> _queryOf(const QUrl& link);
};

}  // namespace services
