#include "model/data_controller/direct_link_reads.h"

#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/records/zym_data_client.h"
#include "model/id_text.h"

namespace model {
namespace {

constexpr int kReadAtMost = 10;

QCoro::Task<std::vector<zym::ZymDataItemPtr>> readNotDeleted(QString typeName,
                                                             zym::ZymCompare filter,
                                                             std::optional<QString> sorting) {
  const zym::ZymItemType type = zym::ZymDataClient::client().getTypeByName(typeName);
  zym::ZymDataRequestParams params({.count = kReadAtMost,
                                    .sorting = std::move(sorting),
                                    .referenceList = QStringList{},
                                    .compare = std::move(filter)});
  auto records =
      co_await zym::ZymDataItem::selectRecords(type, std::move(params), {.autoRepeatCount = 0});
  std::erase_if(records, [](const zym::ZymDataItemPtr& record) {
    return !record || record->docState() == zym::ZymDataItemDocState::deleted;
  });
  co_return records;
}

}  // namespace

QCoro::Task<std::optional<QString>> findDirectLinkByName(QString name) {
  name = name.trimmed();
  if (name.isEmpty()) co_return std::nullopt;
  zym::ZymCompare filter;
  filter.add(QStringLiteral("name"), name);
  const auto records =
      co_await readNotDeleted(QStringLiteral("UrlToObjectItem"), std::move(filter), std::nullopt);
  for (const auto& record : records) {
    const QString target = record->getFieldValue(QStringLiteral("linkObjectId")).toText();
    if (!target.isEmpty()) co_return target;
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> findLatestMainTournamentOfRegular(QString regularTournamentId) {
  if (!holdsId(regularTournamentId)) co_return std::nullopt;
  zym::ZymCompare filter;
  filter.add(QStringLiteral("regularTournamentId"), regularTournamentId);
  filter.add(QStringLiteral("isMainTournament"), true);
  const auto records = co_await readNotDeleted(QStringLiteral("Tournament"), std::move(filter),
                                               QStringLiteral("dateStarted-"));
  if (records.empty()) co_return std::nullopt;
  co_return records.front()->id();
}

}  // namespace model
