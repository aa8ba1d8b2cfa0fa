#pragma once

#include "data_framework/query/zym_data_compare.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>

#include <optional>

namespace zym {

// The constructor's optional arguments: `ZymDataRequestParams({.count = 25, .sorting = "date-"})`.
struct ZymDataRequestParamsInit {
  int top = 0;
  int count = 0;
  bool skipTotalCount = false;
  // Named arguments of a server function; a JSON map.
  std::optional<nlohmann::ordered_json> params = std::nullopt;
  std::optional<QString> sorting = std::nullopt;
  std::optional<QStringList> referenceList = std::nullopt;
  bool showDeletedObjects = false;
  bool readDetached = false;
  ZymCompare compare = {};
};

// Everything a read of items asks of the server beyond the item type. Mutable and handed
// to requests by reference: a request fills in referenceList when it is none, callers
// adjust count, top and the filter before each request.
class ZymDataRequestParams final {
 public:
  explicit ZymDataRequestParams(ZymDataRequestParamsInit init = {});

  // Paging offset, sent as "Top" when not 0.
  [[nodiscard]] int top() const { return top_; }
  void setTop(int top) { top_ = top; }
  // Number of items wanted, sent as "Count" when not 0.
  [[nodiscard]] int count() const { return count_; }
  void setCount(int count) { count_ = count; }
  [[nodiscard]] bool skipTotalCount() const { return skipTotalCount_; }
  void setSkipTotalCount(bool skip) { skipTotalCount_ = skip; }
  [[nodiscard]] const std::optional<nlohmann::ordered_json>& params() const { return params_; }
  void setParams(std::optional<nlohmann::ordered_json> params) { params_ = std::move(params); }
  // The sorting text ("orderNumber+,name-"), see ZymSorting.
  [[nodiscard]] const std::optional<QString>& sorting() const { return sorting_; }
  void setSorting(std::optional<QString> sorting) { sorting_ = std::move(sorting); }
  // Reference paths to read with the items; none reads every reference path of the type,
  // an empty list reads none.
  [[nodiscard]] const std::optional<QStringList>& referenceList() const { return referenceList_; }
  void setReferenceList(std::optional<QStringList> list) { referenceList_ = std::move(list); }
  // The only fields wanted (dotted paths reach into referents).
  [[nodiscard]] const std::optional<QStringList>& neededFields() const { return neededFields_; }
  void setNeededFields(std::optional<QStringList> fields) { neededFields_ = std::move(fields); }
  [[nodiscard]] const std::optional<QStringList>& groupBy() const { return groupBy_; }
  void setGroupBy(std::optional<QStringList> fields) { groupBy_ = std::move(fields); }
  [[nodiscard]] bool showDeletedObjects() const { return showDeletedObjects_; }
  void setShowDeletedObjects(bool show) { showDeletedObjects_ = show; }
  // Results stay out of the identity-map cache; never sent.
  [[nodiscard]] bool readDetached() const { return readDetached_; }
  void setReadDetached(bool detached) { readDetached_ = detached; }
  [[nodiscard]] const ZymCompare& compare() const { return compare_; }
  [[nodiscard]] ZymCompare& compare() { return compare_; }
  void replaceCompare(ZymCompare compare) { compare_ = std::move(compare); }

  // The body of item and simple requests; keys in a fixed order, each only when it says
  // something ("ShowDeletedObjects" always).
  [[nodiscard]] nlohmann::ordered_json toJson() const;
  // An independent copy (records held by the filter stay shared).
  [[nodiscard]] ZymDataRequestParams clone() const { return *this; }

 private:
  int top_;
  int count_;
  bool skipTotalCount_;
  std::optional<nlohmann::ordered_json> params_;
  std::optional<QString> sorting_;
  std::optional<QStringList> referenceList_;
  std::optional<QStringList> neededFields_;
  std::optional<QStringList> groupBy_;
  bool showDeletedObjects_;
  bool readDetached_;
  ZymCompare compare_;
};

}  // namespace zym
