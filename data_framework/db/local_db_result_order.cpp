#include "data_framework/db/local_db_result_order.h"

#include "data_framework/query/zym_sorting.h"
#include "data_framework/records/zym_data_field.h"

#include <algorithm>

namespace zym {

namespace {

template <typename T>
int order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int compareValues(const ZymValue& a, const ZymValue& b) {
  if (a.isNull() || b.isNull()) {
    return order(!a.isNull(), !b.isNull());  // nothing first
  }
  if (a.isInt() && b.isInt()) {
    return order(*a.intIf(), *b.intIf());
  }
  if (a.isNumber() && b.isNumber()) {
    return order(a.toDouble(), b.toDouble());
  }
  if (a.isDateTime() && b.isDateTime()) {
    return order(a.dateTimeIf()->microsecondsSinceEpoch(),
                 b.dateTimeIf()->microsecondsSinceEpoch());
  }
  if (a.isBool() && b.isBool()) {
    return order(*a.boolIf(), *b.boolIf());
  }
  return order(QString::compare(a.toText(), b.toText()), 0);
}

int compareOn(const ZymDataItem& a, const ZymDataItem& b, const QString& key) {
  if (!key.contains(QLatin1Char('.'))) {
    const ZymDataField* field = a.findField(key);
    if (field != nullptr && field == b.findField(key)) {
      return field->compareTo(a, b);
    }
  }
  return compareValues(a.getFieldValueByFullPath(key), b.getFieldValueByFullPath(key));
}

}  // namespace

void sortAndPageLocalResult(ZymRecordList& items, const ZymDataRequestParams& params) {
  if (params.sorting() && !params.sorting()->isEmpty()) {
    ZymSorting sorting;
    sorting.addStringParams(*params.sorting());
    if (sorting.isNotEmpty()) {
      std::stable_sort(
          items.begin(), items.end(), [&](const ZymDataItemPtr& a, const ZymDataItemPtr& b) {
            for (const ZymSortingParam& key : sorting.params()) {
              const int result = compareOn(*a, *b, key.name);
              if (result != 0) {
                return key.direction == ZymSortingDirection::ascending ? result < 0 : result > 0;
              }
            }
            return false;
          });
    }
  }
  if (params.top() > 0) {
    const auto skip = std::min<std::size_t>(static_cast<std::size_t>(params.top()), items.size());
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(skip));
  }
  if (params.count() > 0 && items.size() > static_cast<std::size_t>(params.count())) {
    items.resize(static_cast<std::size_t>(params.count()));
  }
}

}  // namespace zym
