#include "data_framework/requests/zym_data_post.h"

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/requests/zym_answer_reader.h"
#include "data_framework/requests/zym_data_request.h"

#include <QHash>

#include <utility>

namespace zym {

namespace {

nlohmann::ordered_json textList(const QStringList& texts) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const QString& text : texts) list.push_back(text.toStdString());
  return list;
}

// The row objects a post keeps are the caller's own (rows merge by id), so they learn the
// states the server gave the rows it saved.
void adoptRowStates(ZymDataItem& target, const ZymDataItem& saved) {
  for (const auto& field : target.fieldList()) {
    if (field->kind() != ZymFieldKind::referenceList) continue;
    if (!saved.isTableLoaded(field->name())) continue;
    const ZymRecordListPtr savedRows = saved.getFieldValue(field->name(), true).recordList();
    const ZymRecordListPtr targetRows = target.getFieldValue(field->name(), true).recordList();
    if (!savedRows || !targetRows) continue;
    QHash<QString, ZymDataItemPtr> savedById;
    for (const ZymDataItemPtr& row : *savedRows) {
      if (row && row->isNotEmpty()) savedById.insert(row->id(), row);
    }
    for (const ZymDataItemPtr& row : *targetRows) {
      if (!row) continue;
      const ZymDataItemPtr savedRow = savedById.value(row->id());
      if (!savedRow || savedRow == row) continue;
      row->setState(savedRow->state());
      row->setDocState(savedRow->docState());
      adoptRowStates(*row, *savedRow);
    }
  }
}

}  // namespace

void zymAdoptSavedCopy(ZymDataItem& target, const ZymDataItem& saved) {
  if (&target == &saved) return;
  target.copyFieldValues(saved);
  target.setState(saved.state());
  target.setDocState(saved.docState());
  adoptRowStates(target, saved);
}

ZymDataPost::ZymDataPost(ZymItemType dataType) : dataType_(dataType) {}

nlohmann::ordered_json ZymDataPost::body() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ZymDataItemPtr& item : itemsToPost_) list.push_back(item->toJson());
  return list;
}

std::optional<nlohmann::ordered_json> ZymDataPost::queryParams(
    const std::optional<QStringList>& loadReference) {
  if (!loadReference) return std::nullopt;
  nlohmann::ordered_json query = nlohmann::ordered_json::object();
  query["ReadReferences"] = textList(*loadReference);
  query["ShowDeletedObjects"] = "false";
  return query;
}

QCoro::Task<ZymRecordList> ZymDataPost::postItems(std::optional<QStringList> loadReference) {
  const ZymDataItemPtr prototype = ZymDataClient::client().getNewObject(dataType_);
  const std::shared_ptr<ZymDataProvider> provider = prototype->remoteProvider();

  if (itemsToPost_.size() > 1 && prototype->postItemsSeparately()) {
    // Each one completes before the next starts; the first failure ends the post.
    const ZymRecordList items = itemsToPost_;
    for (const ZymDataItemPtr& item : items) {
      auto posting = item->post();
      co_await std::move(posting);
    }
    result_ = items;
    co_return items;
  }

  const QString url = provider->serverUri() + prototype->apiPostItems();
  QString function = url + QLatin1Char(' ') + prototype->typeName();
  ZymHeaders headers = provider->getAuthorizationHeader();
  nlohmann::ordered_json data = body();
  QString method = QStringLiteral("POST");
  ZymListRequestOptions callOptions{.params = queryParams(loadReference)};
  auto call = provider->baseRequestList(std::move(function), std::move(headers), std::move(method),
                                        std::move(data), url, std::move(callOptions));
  const nlohmann::ordered_json answer = co_await std::move(call);
  if (!answer.is_object()) {
    throw ZymAnswerReader(dataType_, ZymDataStorageType::server, url)
        .malformed(QStringLiteral("Ожидался объект с сохранёнными объектами."), answer);
  }

  ZymDataRequest reader(dataType_);
  QStringList references = loadReference.value_or(QStringList{});
  std::optional<ZymDataRequestParams> noFilter;
  auto reading =
      reader.loadDataAndReferences(answer, std::move(references), std::move(noFilter), url);
  ZymRecordList saved = co_await std::move(reading);
  for (const ZymDataItemPtr& item : saved) item->setState(ZymDataItemState::fill);
  // QCoro moves whatever co_return names: a member must never be named there.
  result_ = saved;
  co_return saved;
}

QCoro::Task<ZymDataItemPtr> ZymDataPost::postItem(std::optional<QStringList> loadReference) {
  auto posting = postItems(std::move(loadReference));
  const ZymRecordList saved = co_await std::move(posting);
  co_return saved.empty() ? nullptr : saved.front();
}

}  // namespace zym
