#include "data_framework/query/zym_data_request_params.h"

#include <utility>

namespace zym {

namespace {

nlohmann::ordered_json textList(const QStringList& texts) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const QString& text : texts) {
    list.push_back(text.toStdString());
  }
  return list;
}

}  // namespace

ZymDataRequestParams::ZymDataRequestParams(ZymDataRequestParamsInit init)
    : top_(init.top),
      count_(init.count),
      skipTotalCount_(init.skipTotalCount),
      params_(std::move(init.params)),
      sorting_(std::move(init.sorting)),
      referenceList_(std::move(init.referenceList)),
      showDeletedObjects_(init.showDeletedObjects),
      readDetached_(init.readDetached),
      compare_(std::move(init.compare)) {}

nlohmann::ordered_json ZymDataRequestParams::toJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  // The server reads the paging numbers and the sorting as JSON texts inside the body:
  // each is encoded on its own and travels as a string.
  if (top_ != 0) {
    json["Top"] = nlohmann::ordered_json(top_).dump();
  }
  if (count_ != 0) {
    json["Count"] = nlohmann::ordered_json(count_).dump();
  }
  if (skipTotalCount_) {
    json["SkipTotalCount"] = true;
  }
  if (sorting_) {
    json["Sorting"] = nlohmann::ordered_json(sorting_->toStdString()).dump();
  }
  if (referenceList_) {
    json["ReadReferences"] = textList(*referenceList_);
  }
  if (neededFields_) {
    json["NeededFields"] = textList(*neededFields_);
  }
  if (groupBy_) {
    json["GroupBy"] = textList(*groupBy_);
  }
  if (compare_.isNotEmpty()) {
    json["Compare"] = compare_.toJson();
  }
  json["ShowDeletedObjects"] = showDeletedObjects_ ? "true" : "false";
  if (params_) {
    json["Parameters"] = *params_;
  }
  return json;
}

}  // namespace zym
