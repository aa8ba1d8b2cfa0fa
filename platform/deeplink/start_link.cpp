#include "platform/deeplink/start_link.h"

namespace deeplink {
namespace {

std::optional<QUrl>& stored() {
  static std::optional<QUrl> link;
  return link;
}

}  // namespace

std::optional<QUrl> parseLink(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || trimmed.toUtf8().size() > kMaxLinkBytes) {
    return std::nullopt;
  }
  const QUrl url(trimmed, QUrl::StrictMode);
  if (!url.isValid() ||
      url.scheme().compare(QLatin1String(kLinkScheme), Qt::CaseInsensitive) != 0) {
    return std::nullopt;
  }
  return url;
}

std::optional<QUrl> startLinkFromArguments(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    if (auto link = parseLink(argument)) {
      return link;
    }
  }
  return std::nullopt;
}

std::optional<QUrl> StartLink::initial() { return stored(); }

void StartLink::setFromArguments(const QStringList& arguments) {
  stored() = startLinkFromArguments(arguments);
}

void StartLink::set(std::optional<QUrl> link) { stored() = std::move(link); }

}  // namespace deeplink
