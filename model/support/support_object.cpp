#include "model/support/support_object.h"

#include "model/enums/enum_localization.h"
#include "model/support/connect_chat_contract.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <array>

namespace model {

namespace {

struct KindRow {
  SupportObjectKind kind;
  const char* english;
  const char* russian;
  const char* pagePath;
  const char* itemType;  // nullptr: never made from an item
  std::array<const char*, 2> linkPaths;
  const char* contextType;  // nullptr: no chat context
};

// In declaration order of SupportObjectKind.
constexpr std::array<KindRow, 9> kKinds = {{
    {SupportObjectKind::tournament,
     "Tournament",
     "Турнир",
     "/tournament",
     "Tournament",
     {"/tournament", "/main-tournament"},
     "Tournament"},
    {SupportObjectKind::team,
     "Team",
     "Команда",
     "/team",
     "TeamItem",
     {"/team", nullptr},
     "TeamItem"},
    {SupportObjectKind::player,
     "Player",
     "Игрок",
     "/player",
     "PlayerItem",
     {"/player", "/player_profile"},
     "PlayerItem"},
    {SupportObjectKind::match,
     "Match",
     "Матч",
     "/match",
     "MatchItem",
     {"/match", "/match_new"},
     "MatchItem"},
    {SupportObjectKind::matchEvent,
     "Event",
     "Событие",
     "/match",
     nullptr,
     {nullptr, nullptr},
     "MatchItem"},
    {SupportObjectKind::club, "Club", "Клуб", "/club", "ClubItem", {"/club", nullptr}, nullptr},
    {SupportObjectKind::company,
     "Organizer",
     "Организатор",
     "/company",
     "CompanyItem",
     {"/company", nullptr},
     "CompanyItem"},
    {SupportObjectKind::stadium,
     "Stadium",
     "Стадион",
     "/stadium",
     "StadiumItem",
     {"/stadium", nullptr},
     nullptr},
    {SupportObjectKind::news, "News", "Новости", "/news", "News", {"/news", nullptr}, nullptr},
}};

const KindRow& rowOf(SupportObjectKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// Only English and Russian texts exist for the support chat; Malay and Thai read English.
QString localized(const char* english, const char* russian) {
  return enum_localization::enumTran() == enum_localization::EnumLanguage::russian
             ? QString::fromUtf8(russian)
             : QString::fromUtf8(english);
}

bool isGuid(const QString& text) {
  static const QRegularExpression guid(QStringLiteral(
      "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
  return guid.match(text.trimmed()).hasMatch();
}

QString& webBase() {
  static QString base = QStringLiteral("https://app.zelvaro.com");
  return base;
}

// The absolute web link of an application page with the single query parameter "id".
QString pageLink(const QString& pagePath, const QString& id) {
  QString path = pagePath;
  while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
  QUrl base(webBase());
  if (!base.path().endsWith(QLatin1Char('/'))) base.setPath(base.path() + QLatin1Char('/'));
  QUrl link = base.resolved(QUrl(path));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("id"), id);
  link.setQuery(query);
  return link.toString(QUrl::FullyEncoded);
}

QString normalizedPath(const QUrl& url) {
  QString path = url.path();
  const QString scheme = url.scheme().toLower();
  if (!scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
      !url.host().isEmpty()) {
    path = QLatin1Char('/') + url.host() + path;
  }
  static const QRegularExpression testSlot(QStringLiteral("^/test/[A-Za-z0-9._-]+(?=/|$)"));
  path.remove(testSlot);
  if (path.startsWith(QLatin1String("/app/"))) {
    path = path.mid(4);
  } else if (path == QLatin1String("/app")) {
    path = QStringLiteral("/");
  }
  if (!path.isEmpty() && !path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

}  // namespace

QString supportWebBaseUrl() { return webBase(); }
void setSupportWebBaseUrl(const QString& base) { webBase() = base; }

QString SupportObjectRef::kindLabel() const {
  const KindRow& row = rowOf(kind_);
  return localized(row.english, row.russian);
}

QString SupportObjectRef::toString() const {
  return kindLabel() + QStringLiteral(": ") + (title_.isEmpty() ? id_ : title_);
}

namespace SupportObjectLinks {

std::optional<SupportObjectRef> fromDataItem(const zym::ZymDataItem& item) {
  if (item.isEmpty()) return std::nullopt;
  const QString type = item.typeName();
  for (const KindRow& row : kKinds) {
    if (row.itemType && type == QLatin1String(row.itemType)) {
      return SupportObjectRef(row.kind, item.id(), item.toString());
    }
  }
  return std::nullopt;
}

QString buildUrl(const SupportObjectRef& ref) {
  if (ref.kind() != SupportObjectKind::matchEvent) {
    return pageLink(QString::fromUtf8(rowOf(ref.kind()).pagePath), ref.id());
  }
  QString link = pageLink(QStringLiteral("/match"), ref.matchId());
  if (!ref.id().isEmpty()) {
    link += QStringLiteral("&event=") + QString::fromUtf8(QUrl::toPercentEncoding(ref.id()));
  }
  return link;
}

std::optional<SupportObjectRef> tryParse(const QString& link) {
  static const QString trailing = QStringLiteral(".,;:!?)]}\"'«»");
  QString text = link.trimmed();
  while (!text.isEmpty() && trailing.contains(text.back())) text.chop(1);
  if (text.isEmpty()) return std::nullopt;
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;

  const QString path = normalizedPath(url);
  const KindRow* found = nullptr;
  for (const KindRow& row : kKinds) {
    for (const char* known : row.linkPaths) {
      if (known && path == QLatin1String(known)) found = &row;
    }
    if (found) break;
  }
  if (!found) return std::nullopt;

  const QUrlQuery query(url);
  const QString id = query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
  if (!isGuid(id)) return std::nullopt;
  if (found->kind == SupportObjectKind::match) {
    const QString event = query.queryItemValue(QStringLiteral("event"), QUrl::FullyDecoded);
    if (isGuid(event)) return SupportObjectRef(SupportObjectKind::matchEvent, event, {}, id);
  }
  return SupportObjectRef(found->kind, id);
}

QList<SupportObjectRef> extractAll(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("\\b(?:https?://|zelvaro://)\\S+"),
                                          QRegularExpression::CaseInsensitiveOption);
  QList<SupportObjectRef> result;
  for (auto it = pattern.globalMatch(text); it.hasNext();) {
    const auto ref = tryParse(it.next().captured(0));
    if (ref && !result.contains(*ref)) result.append(*ref);
  }
  return result;
}

}  // namespace SupportObjectLinks

QString SupportRequestDraft::buildMessageBody() const {
  QString body = text.trimmed();
  if (objects.isEmpty()) return body;
  if (!body.isEmpty()) body += QStringLiteral("\n\n");
  body += localized("Attached objects", "Объекты обращения") + QLatin1Char(':');
  for (const SupportObjectRef& ref : objects) {
    body += QStringLiteral("\n• ") + ref.kindLabel() + QStringLiteral(": ");
    if (!ref.title().isEmpty()) body += ref.title() + QStringLiteral(" — ");
    body += SupportObjectLinks::buildUrl(ref);
  }
  return body;
}

int SupportRequestDraft::absorbLinksFromText(const QSet<SupportObjectRef>& dismissed) {
  int added = 0;
  for (const SupportObjectRef& ref : SupportObjectLinks::extractAll(text)) {
    if (dismissed.contains(ref) || objects.contains(ref)) continue;
    objects.append(ref);
    ++added;
  }
  return added;
}

std::optional<ConnectChatContext> supportChatContextForDraft(const SupportRequestDraft* draft) {
  if (!draft || draft->objects.size() != 1) return std::nullopt;
  const SupportObjectRef& ref = draft->objects.front();
  const char* type = rowOf(ref.kind()).contextType;
  if (!type) return std::nullopt;
  const QString id = ref.kind() == SupportObjectKind::matchEvent ? ref.matchId() : ref.id();
  try {
    return ConnectChatContext(QString::fromUtf8(type), id);
  } catch (const ConnectChatFormatError&) {
    return std::nullopt;
  }
}

}  // namespace model
