#include "model/field_miss_analysis.h"

#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_field.h"

#include <QRegularExpression>

#include <algorithm>

#include <exception>

namespace model {

namespace {

const QString kRefMark = QStringLiteral(" [ref: ");

QString distinctPaths(const std::vector<TrailRequest>& requests) {
  QStringList paths;
  for (const TrailRequest& request : requests) {
    if (!paths.contains(request.path)) paths.push_back(request.path);
  }
  return paths.join(QStringLiteral(", "));
}

bool incomplete(const TrailRequest& request) { return request.cutCount > 0 || request.truncated; }

}  // namespace

QString TrailRequest::toString() const {
  const QString text = typeName + QLatin1Char(' ') + path;
  return index < 0 ? text : QStringLiteral("#%1 ").arg(index) + text;
}

std::optional<QString> registeredReferentTypeOf(const QString& typeName, const QString& fieldName) {
  try {
    zym::ZymDataClient& client = zym::ZymDataClient::client();
    if (!client.isRegisteredByServerName(typeName)) return std::nullopt;
    const zym::ZymItemType type = client.getTypeByServerName(typeName);
    const auto* field = dynamic_cast<const zym::ZymDataBaseReferenceField*>(
        client.getFieldList(type).find(fieldName));
    if (field == nullptr || field->kind() == zym::ZymFieldKind::enumReference) return std::nullopt;
    const zym::ZymItemType& referent = field->referentType();
    if (!client.isRegistered(referent)) return referent.name();
    return client.getNewObject(referent)->typeName();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<TrailRequest> parseTrailRequest(const QString& line, int index) {
  const qsizetype mark = line.indexOf(kRefMark);
  if (mark < 0 || !line.endsWith(QLatin1Char(']'))) return std::nullopt;
  const QString head = line.left(mark);
  const qsizetype space = head.indexOf(QLatin1Char(' '));
  if (space < 1) return std::nullopt;
  TrailRequest request;
  request.index = index;
  request.typeName = head.left(space);
  request.path = head.mid(space + 1);
  const qsizetype listStart = mark + kRefMark.size();
  QString list = line.mid(listStart, line.size() - 1 - listStart);
  static const QRegularExpression cut(QStringLiteral(",…\\+(\\d+)$"));
  const QRegularExpressionMatch match = cut.match(list);
  if (match.hasMatch()) {
    request.cutCount = match.captured(1).toInt();
    list = list.left(match.capturedStart());
  } else if (list.endsWith(QStringLiteral("…"))) {
    list.chop(1);
    request.truncated = true;
  }
  if (list != QStringLiteral("—")) {
    for (const QString& part : list.split(QLatin1Char(','))) {
      const QString trimmed = part.trimmed();
      if (!trimmed.isEmpty()) request.references.push_back(trimmed);
    }
  }
  return request;
}

bool _looksLikeReferenceTo(const QString& segment, const QString& typeName) {
  if (!segment.endsWith(QStringLiteral("Id"))) return false;
  return segment.chopped(2).toLower() == typeName.toLower();
}

std::pair<bool, bool> _walk(const QString& fieldName, const QString& typeName,
                            const QString& referencePath, const QString& startType,
                            const ReferentTypeLookup& referentTypeOf) {
  QString current = startType;
  bool reaches = startType == typeName;
  for (const QString& segment : referencePath.split(QLatin1Char('.'))) {
    if (current == typeName && segment == fieldName) return {true, true};
    std::optional<QString> next = referentTypeOf ? referentTypeOf(current, segment) : std::nullopt;
    if (!next && _looksLikeReferenceTo(segment, typeName)) next = typeName;
    if (!next) break;
    current = *next;
    if (current == typeName) reaches = true;
  }
  return {reaches, false};
}

FieldMissAnalysis analyzeFieldMiss(const QString& field,
                                   const std::vector<std::pair<int, QString>>& recentRequests,
                                   FieldMissRecheck recheck, const QString& typeName,
                                   const ReferentTypeLookup& referentTypeOf) {
  const QString fieldName = field.section(QLatin1Char(':'), 0, 0);
  std::vector<TrailRequest> requests;
  for (const auto& [index, line] : recentRequests) {
    if (auto parsed = parseTrailRequest(line, index)) requests.push_back(std::move(*parsed));
  }
  FieldMissAnalysis analysis;
  if (recheck == FieldMissRecheck::resolved) {
    analysis.verdict = FieldMissVerdict::resolvedLate;
    analysis.summary = QStringLiteral(
        "объект появился в кэше вскоре после чтения — ленивая дочитка, а не пробел в "
        "referenceList");
    return analysis;
  }
  if (!field.endsWith(QStringLiteral(":referent"))) {
    analysis.verdict = FieldMissVerdict::inconclusive;
    analysis.summary =
        QStringLiteral("сужение полей (neededFields) в трейле не видно — там только referenceList");
    return analysis;
  }
  std::vector<TrailRequest> requested;
  std::vector<TrailRequest> carrying;
  bool carriedIncomplete = false;
  for (const TrailRequest& request : requests) {
    bool carries = request.typeName == typeName;
    bool asks = false;
    for (const QString& reference : request.references) {
      const auto [reaches, asksHere] =
          _walk(fieldName, typeName, reference, request.typeName, referentTypeOf);
      carries = carries || reaches;
      asks = asks || asksHere;
    }
    if (asks) requested.push_back(request);
    if (carries) {
      carrying.push_back(request);
      if (incomplete(request)) carriedIncomplete = true;
    }
  }
  if (!requested.empty()) {
    std::vector<TrailRequest> without;
    for (const TrailRequest& request : carrying) {
      if (incomplete(request)) continue;
      if (std::find(requested.begin(), requested.end(), request) != requested.end()) continue;
      without.push_back(request);
    }
    analysis.verdict = FieldMissVerdict::pathRequestedButAbsent;
    analysis.summary = QStringLiteral("путь ") + typeName + QLatin1Char('.') + fieldName +
                       QStringLiteral(" ЗАПРОШЕН (") + distinctPaths(requested) +
                       QStringLiteral("), а объекта нет. ");
    analysis.summary +=
        without.empty()
            ? QStringLiteral(
                  "Объект везли только запросы, которые путь просили, — смотреть сужение ответа на "
                  "сервере")
            : QStringLiteral("Тип везут и запросы БЕЗ этого пути (") + distinctPaths(without) +
                  QStringLiteral(
                      ") — объект мог приехать одним из них; проверять их, а не расширять те, где "
                      "путь уже есть");
    analysis.requestedBy = std::move(requested);
    analysis.carriedWithoutPath = std::move(without);
    return analysis;
  }
  if (!carrying.empty() && carriedIncomplete) {
    const auto cut = std::count_if(carrying.begin(), carrying.end(), incomplete);
    analysis.verdict = FieldMissVerdict::inconclusive;
    analysis.summary = QStringLiteral(
                           "набор ссылок обрезан у %1 из %2 подходящих запросов — вывод "
                           "«поле не запрошено» из обрезанного набора делать нельзя "
                           "(#1623)")
                           .arg(cut)
                           .arg(carrying.size());
    analysis.fixHere = std::move(carrying);
    return analysis;
  }
  if (!carrying.empty()) {
    analysis.verdict = FieldMissVerdict::pathNotRequested;
    analysis.summary = QStringLiteral("поля ") + fieldName +
                       QStringLiteral(" нет ни в одном наборе, грузящем ") + typeName +
                       QStringLiteral(" (") + distinctPaths(carrying) +
                       QStringLiteral(") — дописать путь в referenceList");
    analysis.fixHere = std::move(carrying);
    return analysis;
  }
  analysis.verdict = FieldMissVerdict::inconclusive;
  analysis.summary = QStringLiteral("в окне трейла нет запроса, грузящего ") + typeName +
                     QStringLiteral(" — объект приехал раньше видимых запросов");
  return analysis;
}

}  // namespace model
