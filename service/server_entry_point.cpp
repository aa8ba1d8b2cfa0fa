#include "service/server_entry_point.h"

#include <QRegularExpression>
#include <QUrl>
#include <cmath>

#include "service/server_hosts.h"

namespace service {
namespace {

QStringList& overriddenDomains() {
  static QStringList domains;
  return domains;
}

QString textOf(const nlohmann::ordered_json& value) {
  if (value.is_string()) {
    return QString::fromStdString(value.get<std::string>());
  }
  if (value.is_null()) {
    return QStringLiteral("null");
  }
  return QString::fromStdString(value.dump());
}

// An explicit port: a colon followed by a digit after the host part.
bool namesPort(const QString& address) {
  const auto schemeEnd = address.indexOf(QStringLiteral("://"));
  if (schemeEnd < 0) {
    return false;
  }
  const auto start = schemeEnd + 3;
  auto end = address.indexOf(QLatin1Char('/'), start);
  if (end < 0) {
    end = address.size();
  }
  static const QRegularExpression port(QStringLiteral(":\\d"));
  return port.match(address.mid(start, end - start)).hasMatch();
}

}  // namespace

QStringList ServerEntryPoint::serviceDomains() {
  if (!overriddenDomains().isEmpty()) {
    return overriddenDomains();
  }
  const QString configured = qEnvironmentVariable("ZELVARO_SERVER_DOMAINS").trimmed();
  if (!configured.isEmpty()) {
    QStringList result;
    for (QString item : configured.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      item = item.trimmed().toLower();
      if (item.isEmpty()) continue;
      result << (item.startsWith(QLatin1Char('.')) ? item : QStringLiteral(".") + item);
    }
    if (!result.isEmpty()) {
      return result;
    }
  }
  return {QStringLiteral(".zelvaro.app"), QStringLiteral(".zelvaro.net")};
}

void ServerEntryPoint::setServiceDomains(QStringList suffixes) {
  overriddenDomains() = std::move(suffixes);
}

bool ServerEntryPoint::allowedHost(const QString& host) {
  const QString lower = host.toLower();
  for (const QString& suffix : serviceDomains()) {
    if (lower.endsWith(suffix)) {
      return true;
    }
  }
  return false;
}

std::optional<ServerEntryPoint> ServerEntryPoint::fromJson(const nlohmann::ordered_json& value) {
  if (!value.is_object()) {
    return std::nullopt;
  }
  const QString address =
      ServerHosts::_normalize(value.contains("url") ? textOf(value["url"]) : QString());
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) {
    return std::nullopt;
  }
  if (namesPort(address) || url.port() != -1) {
    return std::nullopt;
  }
  if (!url.path().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty() ||
      address.contains(QLatin1Char('@'))) {
    return std::nullopt;
  }
  const QString host = url.host();
  if (host.startsWith(QStringLiteral("test.")) || !allowedHost(host)) {
    return std::nullopt;
  }
  ServerEntryPoint entry;
  entry.url = address;
  if (value.contains("priority")) {
    const auto& priority = value["priority"];
    if (priority.is_number()) {
      const double number = priority.get<double>();
      if (std::isfinite(number) && std::abs(number) < 2e9) {
        entry.priority = static_cast<int>(std::trunc(number));
      }
    } else {
      bool ok = false;
      const int parsed = textOf(priority).trimmed().toInt(&ok);
      if (ok) entry.priority = parsed;
    }
  }
  entry.gateway = value.contains("gateway") ? textOf(value["gateway"]) : host;
  entry.sni = value.contains("sni") && value["sni"].is_boolean() && value["sni"].get<bool>();
  entry.reserve =
      value.contains("reserve") && value["reserve"].is_boolean() && value["reserve"].get<bool>();
  entry.region =
      value.contains("region") ? textOf(value["region"]).trimmed().toLower() : QStringLiteral("ru");
  return entry;
}

QString ServerEntryPoint::signature() const {
  const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
  return QStringList{url, gateway, region, QString::number(priority), flag(sni), flag(reserve)}
      .join(QLatin1Char('|'));
}

}  // namespace service
