#pragma once

#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_item_type.h"

#include <nlohmann/json_fwd.hpp>

#include <QCoroTask>
#include <QStringList>

#include <optional>

namespace zym {

// Saves records of one type on the server ("<endpoint>/Post") and brings back the server's
// copies, merged into the identity-map cache (a cached record keeps its instance and takes
// the saved values), with the referents asked for. Never repeats; failures of the call reach
// the caller unchanged. Must outlive its running call.
class ZymDataPost final {
 public:
  explicit ZymDataPost(ZymItemType dataType);
  template <class T>
  [[nodiscard]] static ZymDataPost of() {
    return ZymDataPost(ZymItemType::of<T>());
  }

  [[nodiscard]] const ZymItemType& dataType() const { return dataType_; }
  [[nodiscard]] const ZymRecordList& itemsToPost() const { return itemsToPost_; }
  void setItemsToPost(ZymRecordList items) { itemsToPost_ = std::move(items); }
  // The saved records of the last post.
  [[nodiscard]] const ZymRecordList& result() const { return result_; }

  // The saved copies, each in state fill. Several records of a type that posts them one by
  // one (files upload their bytes first) go through each record's own post, in order; the
  // result is then the list given.
  [[nodiscard]] QCoro::Task<ZymRecordList> postItems(
      std::optional<QStringList> loadReference = std::nullopt);
  // The first saved copy, or null when the server returned none.
  [[nodiscard]] QCoro::Task<ZymDataItemPtr> postItem(
      std::optional<QStringList> loadReference = std::nullopt);

  // The body: the records' JSON forms in list order.
  [[nodiscard]] nlohmann::ordered_json body() const;
  // The query of a post that reads referents back ("ReadReferences" once per path,
  // "ShowDeletedObjects" "false"); none without paths.
  [[nodiscard]] static std::optional<nlohmann::ordered_json> queryParams(
      const std::optional<QStringList>& loadReference);

 private:
  ZymItemType dataType_;
  ZymRecordList itemsToPost_;
  ZymRecordList result_;
};

// Copies a saved copy the server returned into the record that was posted: values, state and
// document state, and the states of the table-part rows the server kept (a row saved now is
// marked deleted, not dropped, when it is removed later).
void zymAdoptSavedCopy(ZymDataItem& target, const ZymDataItem& saved);

}  // namespace zym
