#include "observability/crash_reports.h"

#include "data_framework/transport/zym_secret_scrub.h"
#include "platform/runtime/debug_print.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <exception>

namespace observability {
namespace {

CrashReports::Client& client() {
  static CrashReports::Client installed;
  return installed;
}

// "statusCode" and "errorCode" end like sign-in codes but are no secrets.
bool isSecretKey(const QString& key) {
  const QString lower = key.toLower();
  if (lower.endsWith(QStringLiteral("statuscode")) || lower.endsWith(QStringLiteral("errorcode"))) {
    return false;
  }
  return zym::zymIsSecretKey(key);
}

QJsonValue scrubValue(const QJsonValue& value);

QJsonArray scrubArray(const QJsonArray& array) {
  QJsonArray out;
  for (const QJsonValue& element : array) {
    out.append(scrubValue(element));
  }
  return out;
}

QJsonValue scrubValue(const QJsonValue& value) {
  if (value.isString()) {
    return scrubReportText(value.toString());
  }
  if (value.isObject()) {
    return scrubReportObject(value.toObject());
  }
  if (value.isArray()) {
    return scrubArray(value.toArray());
  }
  return value;
}

template <typename Action>
void guarded(const char* what, Action&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[crash-report] %1 failed: %2")
                            .arg(QString::fromLatin1(what), QString::fromUtf8(e.what())));
  } catch (...) {
    runtime::debugPrint(QStringLiteral("[crash-report] %1 failed").arg(QString::fromLatin1(what)));
  }
}

}  // namespace

QString scrubReportText(const QString& text) {
  static const QRegularExpression addressWithQuery(
      QStringLiteral("(\\b[A-Za-z][A-Za-z0-9+.\\-]*://[^\\s?#]*)[?#][^\\s\"']*"));
  // A path with a query, addressed relative to a server ("/Api/Auth/CheckToken?token=…").
  static const QRegularExpression pathWithQuery(QStringLiteral("(/[^\\s?#\"']*)\\?[^\\s\"']*"));
  // Secrets written as "name=value" or "name: value" in free text.
  static const QRegularExpression namedSecret(
      QStringLiteral("(\\b[A-Za-z0-9_\\-]*(?:password|passwd|token|secret|code|pin|apikey|api_key|"
                     "authorization|cookie)\\s*[=:]\\s*)([^\\s&#,;\"'}]+)"),
      QRegularExpression::CaseInsensitiveOption);
  QString out = text;
  out.replace(addressWithQuery, QStringLiteral("\\1"));
  out.replace(pathWithQuery, QStringLiteral("\\1"));
  out = zym::zymScrubSecretsInText(out);
  out.replace(namedSecret, QStringLiteral("\\1***"));
  return out;
}

QJsonObject scrubReportObject(const QJsonObject& object) {
  QJsonObject out;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (isSecretKey(it.key()) && !it.value().isNull()) {
      out.insert(it.key(), QString::fromLatin1(zym::kHiddenSecret));
    } else {
      out.insert(it.key(), scrubValue(it.value()));
    }
  }
  return out;
}

QVariantMap scrubReportMap(const QVariantMap& map) {
  return scrubReportObject(QJsonObject::fromVariantMap(map)).toVariantMap();
}

CrashReportEvent scrubCrashReportEvent(CrashReportEvent event) {
  event.message = scrubReportText(event.message);
  for (QString& part : event.scope.fingerprint) {
    part = scrubReportText(part);
  }
  for (auto it = event.scope.tags.begin(); it != event.scope.tags.end(); ++it) {
    it.value() = isSecretKey(it.key()) ? QString::fromLatin1(zym::kHiddenSecret)
                                       : scrubReportText(it.value());
  }
  for (auto it = event.scope.contexts.begin(); it != event.scope.contexts.end(); ++it) {
    it.value() = scrubReportObject(it.value());
  }
  return event;
}

CrashReportBreadcrumb scrubCrashReportBreadcrumb(CrashReportBreadcrumb breadcrumb) {
  breadcrumb.message = scrubReportText(breadcrumb.message);
  breadcrumb.data = scrubReportMap(breadcrumb.data);
  return breadcrumb;
}

CrashReports::Client CrashReports::install(Client installed) {
  return std::exchange(client(), std::move(installed));
}

bool CrashReports::isInstalled() { return static_cast<bool>(client().capture); }

void CrashReports::captureMessage(const QString& message, CrashReportLevel level,
                                  CrashReportScope scope) {
  if (!client().capture) {
    return;
  }
  guarded("capture", [&] {
    client().capture(scrubCrashReportEvent({message, level, std::move(scope)}));
  });
}

void CrashReports::addBreadcrumb(CrashReportBreadcrumb breadcrumb) {
  if (!client().breadcrumb) {
    return;
  }
  guarded("breadcrumb",
          [&] { client().breadcrumb(scrubCrashReportBreadcrumb(std::move(breadcrumb))); });
}

void CrashReports::setTag(const QString& key, const QString& value) {
  if (!client().setTag) {
    return;
  }
  guarded("tag", [&] { client().setTag(key, scrubReportText(value)); });
}

}  // namespace observability
