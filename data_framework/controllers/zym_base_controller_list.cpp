// The list of a base controller: requests, supersession, request parameters, sorting and
// the retry decision.

#include "data_framework/controllers/zym_base_controller.h"
#include "data_framework/controllers/zym_controller_failures.h"
#include "data_framework/records/guid.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/requests/zym_data_request.h"
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_cancel_token.h"

#include <algorithm>

namespace zym {
namespace {

[[nodiscard]] QCoro::Task<bool> ready(bool value) { co_return value; }

}  // namespace

QCoro::Task<> ZymBaseController::requestItems(std::optional<ZymDataRequestParams> filter,
                                              QList<ZymUpdateKey> keys) {
  const auto alive = keepAlive();
  if (isClosed()) co_return;
  requestPending_ = false;
  itemsRequested_.broadcast();
  try {
    co_await requestOnce(std::move(filter));
  } catch (const ZymExceptionDataObsolete&) {
    // A newer request of this controller is the one to apply.
    co_return;
  }
  if (isClosed()) co_return;
  co_await loadFavoritesQuietly();
  if (isClosed()) co_return;
  itemsRequested_.broadcast();
  sendNotify(keys);
}

QCoro::Task<> ZymBaseController::requestOnce(std::optional<ZymDataRequestParams> filter) {
  const ZymControllerStatus previous = currentStatus();
  if (const ZymBaseController* master = masterController(); master && !master->selectedItem()) {
    // A detail of nothing: no request, and the status waits for the master's selection.
    if (!items().empty()) items_.set({});
    co_return;
  }
  const QString ownId = Guid::newGuid();
  requestId_ = ownId;
  try {
    ZymRecordList list = co_await doRequestItems(std::move(filter));
    if (isClosed()) co_return;
    // Nothing is cancelled on the wire: an older request runs to its end and is dropped here.
    if (requestId_ != ownId) throw ZymExceptionDataObsolete();
    status_ = ZymControllerStatus::success();
    co_await afterRequestItems(list);
    if (isClosed()) co_return;
    items_.set(std::move(list));
    if (autoSelectFirstItem_) setSelectedItem(items().empty() ? nullptr : items().front());
    co_await afterUpdate();
  } catch (const ZymExceptionDataObsolete&) {
    throw;
  } catch (const ZymOperationCancelled&) {
    if (!isClosed() && requestId_ == ownId) status_ = previous;
    throw;
  } catch (const std::exception&) {
    const std::exception_ptr failure = std::current_exception();
    if (!isClosed() && !isProgrammingFault(failure)) updateStatusError(failure);
    throw;
  }
}

QCoro::Task<> ZymBaseController::refreshData(std::optional<ZymDataRequestParams> filter,
                                             QList<ZymUpdateKey> keys) {
  const auto alive = keepAlive();
  if (isClosed()) co_return;
  const ZymControllerStatus previous = currentStatus();
  const int counter = ++refreshCounter_;
  status_ = ZymControllerStatus::loading();
  sendNotify(keys);
  try {
    co_await requestItems(std::move(filter), keys);
  } catch (const ZymOperationCancelled&) {
    if (!isClosed() && refreshCounter_ == counter && currentStatus().isLoading()) {
      status_ = previous;
      sendNotify(keys);
    }
    throw;
  }
}

QCoro::Task<ZymRecordList> ZymBaseController::doRequestItems(
    std::optional<ZymDataRequestParams> filter) {
  ZymDataRequest request(dataType_, storageType());
  ZymDataRequestParams params = filter ? std::move(*filter) : getRequestFilter();
  ZymRequestItemsOptions options{.autoRepeat = autoRepeat_,
                                 .autoRepeatCount = autoRepeatCount_,
                                 .loadReference = referenceList_,
                                 .userRetryIf = retryPredicate()};
  ZymRecordList list = co_await request.requestItems(std::move(params), std::move(options));
  if (!isClosed()) totalCount_ = request.totalCount();
  co_return list;
}

ZymDataRequestParams ZymBaseController::getRequestFilter() {
  ZymCompare conditions(ZymLogicalOperator::And);
  const QString& search = filter_->searchString();
  if (filter_->isAllowed() && !search.isEmpty()) {
    const ZymDataItemPtr prototype = ZymDataClient::client().getNewObject(dataType_);
    QStringList fields;
    for (const QString& name : prototype->searchFieldList()) {
      const ZymDataField* field = prototype->findField(name);
      if (field &&
          (field->kind() == ZymFieldKind::string || field->kind() == ZymFieldKind::reference ||
           field->kind() == ZymFieldKind::untypedReference)) {
        fields.append(name);
      }
    }
    if (!prototype->searchFieldList().isEmpty()) {
      // Every word must occur in some search field.
      ZymCompare allWords(ZymLogicalOperator::And);
      for (const QString& word : search.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        ZymCompare anyField(ZymLogicalOperator::Or);
        for (const QString& name : fields) anyField.add(name, word, ZymComparisonOperator::Contain);
        allWords.add(QStringLiteral("SearchStringComparisonAllWords"), anyField);
      }
      conditions.add(QStringLiteral("SearchStringComparison"), allWords);
    }
  }
  ZymDataRequestParams params({.top = top_.value_or(0)});
  params.replaceCompare(std::move(conditions));
  if (sorting_.isNotEmpty()) params.setSorting(sorting_.toString());
  return params;
}

QCoro::Task<> ZymBaseController::afterRequestItems(const ZymRecordList&) { co_return; }

QCoro::Task<> ZymBaseController::afterUpdate() { co_return; }

QCoro::Task<> ZymBaseController::afterRefreshItem(const ZymDataItemPtr&) { co_return; }

bool ZymBaseController::retryRequestIf(const std::exception_ptr&) const {
  return !isClosed() && !published_.value().isEmpty();
}

ZymRetryIf ZymBaseController::retryPredicate() const {
  const QPointer<const ZymBaseController> self(this);
  return
      [self](std::exception_ptr failure) { return ready(self && self->retryRequestIf(failure)); };
}

void ZymBaseController::sortDataItemList() {
  ZymSorting sorting = sorting_;
  if (sorting.isEmpty()) sorting.addStringParams(getRequestFilter().sorting().value_or(QString()));
  if (sorting.isEmpty()) return;
  const auto compare = [&sorting](const ZymDataItemPtr& a, const ZymDataItemPtr& b) {
    for (const ZymSortingParam& param : sorting.params()) {
      const ZymDataField* field = a->fieldList().find(param.name);
      if (field == nullptr) continue;
      const int result = field->compareTo(*a, *b);
      if (result == 0) continue;
      if (param.direction == ZymSortingDirection::ascending) return result;
      return result == 1 ? -1 : 1;
    }
    return 0;
  };
  ZymRecordList sorted = items();
  std::stable_sort(
      sorted.begin(), sorted.end(),
      [&compare](const ZymDataItemPtr& a, const ZymDataItemPtr& b) { return compare(a, b) < 0; });
  items_.set(std::move(sorted));
}

}  // namespace zym
