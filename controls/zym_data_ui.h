#pragma once

#include "controls/zym_loading_scroll_controller.h"
#include "data_framework/controllers/zym_base_controller.h"
#include "data_framework/query/zym_sorting.h"
#include "data_framework/requests/zym_data_request.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zym {

// Turns a list controller into an endless list read from the server one page at a time:
// the first page comes with the ordinary list request (Count = pageSize), each further page
// is appended by loadNext, which the scroll controller calls when the user nears the end.
// An optional group key goes first in the sorting, so a grouped list receives its rows
// group by group.
//
//   class TournamentList final : public ZymDataUI<ZymDataController<Tournament>> {
//    public:
//     TournamentList() { setPageSize(50); setGroupFieldName(QStringLiteral("dateStarted")); }
//   };
template <class Base>
requires std::derived_from<Base, ZymBaseController>
class ZymDataUI : public Base {
 public:
  static constexpr int kDefaultPageSize = 25;
  // How far a list whose total the server never reported may grow.
  static constexpr std::int64_t kLimitWithoutTotal = 1000;

  using Base::Base;

  [[nodiscard]] int pageSize() const { return pageSize_; }
  void setPageSize(int size) { pageSize_ = size; }
  [[nodiscard]] const std::optional<QString>& groupFieldName() const { return groupFieldName_; }
  void setGroupFieldName(std::optional<QString> name) { groupFieldName_ = std::move(name); }
  // Absent: ascending.
  [[nodiscard]] const std::optional<ZymSortingDirection>& groupFieldDirection() const {
    return groupFieldDirection_;
  }
  void setGroupFieldDirection(std::optional<ZymSortingDirection> direction) {
    groupFieldDirection_ = direction;
  }
  // Sort keys after the group key and before the controller's own sorting.
  [[nodiscard]] const std::optional<std::vector<ZymSortingParam>>& extraSortingParams() const {
    return extraSortingParams_;
  }
  void setExtraSortingParams(std::optional<std::vector<ZymSortingParam>> params) {
    extraSortingParams_ = std::move(params);
  }

  // Made on first use with loadNext (this controller's override) as its load operation; it
  // lives as long as the controller. A controller may return one of its own instead.
  [[nodiscard]] virtual ZymLoadingScrollController& scrollController() {
    if (!scrollController_) {
      scrollController_ =
          std::make_unique<ZymLoadingScrollController>([this] { return loadNext(); });
    }
    return *scrollController_;
  }

  // The layer below's parameters with Count = pageSize and the group and extra sort keys
  // put before its sorting.
  [[nodiscard]] ZymDataRequestParams getRequestFilter() override {
    ZymDataRequestParams params = Base::getRequestFilter();
    params.setCount(pageSize_);
    ZymSorting leading;
    if (groupFieldName_ && !groupFieldName_->isEmpty()) {
      leading.add(*groupFieldName_, groupFieldDirection_.value_or(ZymSortingDirection::ascending));
    }
    if (extraSortingParams_) {
      for (const ZymSortingParam& param : *extraSortingParams_) {
        leading.add(param.name, param.direction);
      }
    }
    const QString text = leading.toString();
    const std::optional<QString>& own = params.sorting();
    if (!own) {
      params.setSorting(text);
    } else if (!text.isEmpty()) {
      // An empty own sorting would leave a dangling "," that the server reads as a key.
      params.setSorting(own->isEmpty() ? text : text + QLatin1Char(',') + *own);
    }
    return params;
  }

  // Appends the next page while the list holds fewer items than the server's total (or
  // than kLimitWithoutTotal when it reported none). The status-bound views see loading, then
  // at once the effective status again (the list stays on screen unless it is itself
  // loading), and success with the rebuilt list once the page is in; the controller's own
  // status is not touched. A failed read appends nothing, leaves the effective status shown
  // and passes the failure on. A page that a list request overtook is dropped: it would
  // follow a list it does not belong to.
  [[nodiscard]] virtual QCoro::Task<> loadNext() {
    const auto alive = this->keepAlive();
    if (this->isClosed()) {
      co_return;
    }
    const int generation = pagingGeneration_;
    this->publish(ZymControllerStatus::loading());
    this->sendNotify();
    const std::int64_t limit = this->totalCount().value_or(kLimitWithoutTotal);
    const auto listed = static_cast<std::int64_t>(this->items().size());
    if (listed < limit) {
      const ZymRecordList page = co_await loadItems(static_cast<int>(listed), pageSize_);
      if (this->isClosed() || generation != pagingGeneration_) {
        co_return;
      }
      ZymRecordList items = this->items();
      items.insert(items.end(), page.begin(), page.end());
      this->setItems(std::move(items));
    }
    this->publish(ZymControllerStatus::success());
    this->sendNotify();
  }

  // A new list replaces the one a running page read would extend.
  [[nodiscard]] QCoro::Task<> requestItems(std::optional<ZymDataRequestParams> filter = {},
                                           QList<ZymUpdateKey> keys = {}) override {
    ++pagingGeneration_;
    return Base::requestItems(std::move(filter), std::move(keys));
  }

  // Starts a new paging cycle: the scroll controller forgets its offset and counters, and
  // the list is read again from its first page.
  [[nodiscard]] QCoro::Task<> refreshData(std::optional<ZymDataRequestParams> filter = {},
                                          QList<ZymUpdateKey> keys = {}) override {
    ++pagingGeneration_;
    ZymLoadingScrollController& scroll = scrollController();
    scroll.setSavedOffset(0);
    scroll.startUpdate();
    return Base::refreshData(std::move(filter), std::move(keys));
  }

 private:
  // One page: Top = the items listed, Count = the page size, under the request's own
  // repeat settings. A local list has no further pages.
  [[nodiscard]] QCoro::Task<ZymRecordList> loadItems(int top, int count) {
    if (this->storageType() == ZymDataStorageType::local) {
      co_return ZymRecordList{};
    }
    ZymDataRequest request(this->dataType(), this->storageType());
    ZymDataRequestParams params = getRequestFilterOfController();
    params.setTop(top);
    params.setCount(count);
    ZymRequestItemsOptions options;
    options.loadReference = this->referenceList();
    ZymRecordList page = co_await request.requestItems(std::move(params), std::move(options));
    co_return page;
  }

  // Through every override of the controller, not just this layer's.
  [[nodiscard]] ZymDataRequestParams getRequestFilterOfController() {
    return this->getRequestFilter();
  }

  int pageSize_ = kDefaultPageSize;
  std::optional<QString> groupFieldName_;
  std::optional<ZymSortingDirection> groupFieldDirection_;
  std::optional<std::vector<ZymSortingParam>> extraSortingParams_;
  std::unique_ptr<ZymLoadingScrollController> scrollController_;
  // Bumped by each list request, so that a page read across one is not appended.
  int pagingGeneration_ = 0;
};

}  // namespace zym
