#pragma once

#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_item_type.h"

#include <nlohmann/json_fwd.hpp>

#include <QCoroTask>

namespace zym {

// Deletes records of one type on the server ("<endpoint>/Delete"). The answer is not read;
// the records stay in the identity-map cache. Never repeats.
class ZymDataDelete final {
 public:
  explicit ZymDataDelete(ZymItemType dataType, ZymRecordList items = {});
  template <class T>
  [[nodiscard]] static ZymDataDelete of(ZymRecordList items = {}) {
    return ZymDataDelete(ZymItemType::of<T>(), std::move(items));
  }

  [[nodiscard]] const ZymItemType& dataType() const { return dataType_; }
  [[nodiscard]] const ZymRecordList& items() const { return items_; }
  void setItems(ZymRecordList items) { items_ = std::move(items); }

  [[nodiscard]] QCoro::Task<> deleteItems();

  // One map per record, in order: {<primary key field>: <id>}.
  [[nodiscard]] nlohmann::ordered_json body() const;

 private:
  ZymItemType dataType_;
  ZymRecordList items_;
};

}  // namespace zym
