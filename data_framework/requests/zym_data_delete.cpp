#include "data_framework/requests/zym_data_delete.h"

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"

#include <utility>

namespace zym {

ZymDataDelete::ZymDataDelete(ZymItemType dataType, ZymRecordList items)
    : dataType_(dataType), items_(std::move(items)) {}

nlohmann::ordered_json ZymDataDelete::body() const {
  const std::string key =
      ZymDataClient::client().getNewObject(dataType_)->primaryKeyField().toStdString();
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ZymDataItemPtr& item : items_) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry[key] = item->id().toStdString();
    list.push_back(std::move(entry));
  }
  return list;
}

QCoro::Task<> ZymDataDelete::deleteItems() {
  const ZymDataItemPtr prototype = ZymDataClient::client().getNewObject(dataType_);
  const std::shared_ptr<ZymDataProvider> provider = prototype->remoteProvider();
  const QString url = provider->serverUri() + prototype->apiDeleteItems();
  QString function = url + QLatin1Char(' ') + prototype->typeName();
  ZymHeaders headers = provider->getAuthorizationHeader();
  QString method = QStringLiteral("POST");
  nlohmann::ordered_json data = body();
  auto call = provider->baseRequestList(std::move(function), std::move(headers), std::move(method),
                                        std::move(data), url);
  // The answer says nothing the client needs.
  (void)co_await std::move(call);
}

}  // namespace zym
