#include "model/data_controller/cached_data_refresh.h"

#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/records/zym_data_client.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

#include <exception>

namespace model {

QCoro::Task<int> refreshCachedDataByType(QString typeName) {
  int count = 0;
  try {
    auto& client = zym::ZymDataClient::client();
    const zym::ZymItemType type = client.getTypeByName(typeName);
    const QStringList ids = client.getCachedItemIds(type);
    if (ids.isEmpty()) {
      co_return 0;
    }
    count = static_cast<int>(ids.size());
    runtime::debugPrint(QStringLiteral("[refreshCachedDataByType] Refreshing %1 items of type: %2")
                            .arg(count)
                            .arg(typeName));
    zym::ZymCompare filter;
    filter.add(QStringLiteral("id"), ids, zym::ZymComparisonOperator::In);
    zym::ZymDataRequestParams params({.compare = filter});
    (void)co_await zym::ZymDataItem::selectRecords(type, std::move(params));
    runtime::debugPrint(
        QStringLiteral("[refreshCachedDataByType] Successfully refreshed cache for type: ") +
        typeName);
  } catch (...) {
    runtime::debugPrint(
        QStringLiteral("[refreshCachedDataByType] Error refreshing cache for type ") + typeName +
        QStringLiteral(": ") + runtime::exceptionMessage(std::current_exception()));
  }
  co_return count;
}

QCoro::Task<> refreshLocalizedCachedData() {
  runtime::debugPrint(
      QStringLiteral("[refreshLocalizedCachedData] Starting cache refresh for localized types"));
  auto& client = zym::ZymDataClient::client();
  QStringList typeNames;
  for (const auto& prototype : client.registeredDataItems()) {
    typeNames << zym::ZymItemType::ofInstance(*prototype).name();
  }
  for (const QString& typeName : typeNames) {
    if (typeName.contains(QStringLiteral("Table")) ||
        typeName.contains(QStringLiteral("Settings"))) {
      continue;
    }
    try {
      (void)co_await refreshCachedDataByType(typeName);
    } catch (...) {
      runtime::debugPrint(QStringLiteral("[refreshLocalizedCachedData] Error refreshing type ") +
                          typeName + QStringLiteral(": ") +
                          runtime::exceptionMessage(std::current_exception()));
    }
  }
  client.initializeEnums();
  runtime::debugPrint(QStringLiteral("[refreshLocalizedCachedData] Cache refresh completed"));
}

}  // namespace model
