#include "platform/updater/appcast.h"

#include "platform/updater/release_version.h"

#include <QXmlStreamReader>

namespace updater {
namespace {

QString attribute(const QXmlStreamAttributes& attributes, QStringView localName) {
  for (const auto& a : attributes) {
    if (a.name() == localName) {
      return a.value().toString().trimmed();
    }
  }
  return {};
}

QString releasePart(const QString& version) { return version.section(QLatin1Char('+'), 0, 0); }

}  // namespace

std::vector<AppcastItem> parseAppcast(const QByteArray& xml) {
  if (xml.size() > kMaxAppcastBytes) {
    throw AppcastError("the release feed is too large");
  }
  QXmlStreamReader reader(xml);
  std::vector<AppcastItem> items;
  std::optional<AppcastItem> item;
  bool hasEnclosure = false;
  int depth = 0;
  while (!reader.atEnd()) {
    const auto token = reader.readNext();
    if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
      throw AppcastError("the release feed declares a document type");
    }
    if (token == QXmlStreamReader::StartElement) {
      if (++depth > kMaxAppcastDepth) {
        throw AppcastError("the release feed nests too deep");
      }
      const auto name = reader.name();
      if (name == u"item") {
        if (item) throw AppcastError("the release feed nests items");
        if (static_cast<int>(items.size()) >= kMaxAppcastItems) {
          throw AppcastError("the release feed has too many items");
        }
        item.emplace();
        hasEnclosure = false;
      } else if (item && name == u"enclosure") {
        const auto attributes = reader.attributes();
        const QUrl url(attribute(attributes, u"url"), QUrl::StrictMode);
        if (!url.isValid() || url.isRelative()) {
          throw AppcastError("a release of the feed has no valid address");
        }
        item->url = url;
        const QString version = attribute(attributes, u"version");
        if (!version.isEmpty()) item->version = version;
        const QString display = attribute(attributes, u"shortVersionString");
        if (!display.isEmpty()) item->displayVersion = display;
        bool ok = false;
        const qint64 length = attribute(attributes, u"length").toLongLong(&ok);
        if (ok && length >= 0) item->length = length;
        item->signature = attribute(attributes, u"edSignature").toLatin1();
        hasEnclosure = true;
      } else if (item &&
                 (name == u"version" || name == u"shortVersionString" || name == u"title")) {
        const QString text =
            reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
        --depth;  // readElementText consumed the end element
        if (name == u"version") {
          if (item->version.isEmpty()) item->version = text;
        } else if (name == u"shortVersionString") {
          if (item->displayVersion.isEmpty()) item->displayVersion = text;
        } else {
          item->title = text;
        }
      }
    } else if (token == QXmlStreamReader::EndElement) {
      --depth;
      if (reader.name() == u"item" && item) {
        if (hasEnclosure) items.push_back(std::move(*item));
        item.reset();
      }
    }
  }
  if (reader.hasError()) {
    throw AppcastError("the release feed is no readable XML: " +
                       reader.errorString().toStdString());
  }
  return items;
}

std::optional<AppcastItem> newestUpdate(const std::vector<AppcastItem>& items,
                                        const QString& installed) {
  const QString current = releasePart(installed);
  const AppcastItem* best = nullptr;
  for (const auto& item : items) {
    const QString version = releasePart(item.version);
    if (compareReleaseVersions(version, current).value_or(0) <= 0) continue;
    if (!best || compareReleaseVersions(version, releasePart(best->version)).value_or(0) > 0) {
      best = &item;
    }
  }
  return best ? std::optional<AppcastItem>(*best) : std::nullopt;
}

}  // namespace updater
