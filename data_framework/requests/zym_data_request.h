#pragma once

#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_item_type.h"
#include "data_framework/transport/zym_retry.h"

#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace zym {

class ZymCancelToken;

// Named arguments of requestItems.
struct ZymRequestItemsOptions final {
  bool autoRepeat = true;
  // Attempts in all (0 and 1 both mean one).
  int autoRepeatCount = 10;
  // None: the current token of the flow.
  std::shared_ptr<ZymCancelToken> cancelToken = nullptr;
  // A path of its own instead of the type's endpoint.
  QString function = {};
  // Reference paths to load; none: every reference path of the type. The parameters'
  // own referenceList wins over it.
  std::optional<QStringList> loadReference = std::nullopt;
  // Asked whether a failure is repeated (after the fixed rules); none: repeat.
  ZymRetryIf userRetryIf = {};
};

// Named arguments of requestItem.
struct ZymRequestItemOptions final {
  bool autoRepeat = false;
  int autoRepeatCount = 1000;
  // Copied; the copy asks for one record.
  std::optional<ZymDataRequestParams> filter = std::nullopt;
  QString function = {};
  std::optional<QStringList> loadReference = std::nullopt;
  ZymRetryIf retryIf = {};
};

// Reads records of one type from the server's object API or from the device store. Rows
// of either answer shape become records of the type (or of the subtype an extensible row
// names), are merged into the identity-map cache unless the parameters read detached, and
// come back with the referents the caller asked for. Server reads repeat failed attempts
// under a back-off (ZymRetryClock). The request keeps its last items and the server's total
// count; it must outlive its running calls.
class ZymDataRequest final {
 public:
  explicit ZymDataRequest(ZymItemType dataType,
                          ZymDataStorageType storageType = ZymDataStorageType::server);
  template <class T>
  [[nodiscard]] static ZymDataRequest of(
      ZymDataStorageType storageType = ZymDataStorageType::server) {
    return ZymDataRequest(ZymItemType::of<T>(), storageType);
  }

  [[nodiscard]] const ZymItemType& dataType() const { return dataType_; }
  [[nodiscard]] ZymDataStorageType storageType() const { return storageType_; }
  // The records of the last answer read.
  [[nodiscard]] const ZymRecordList& items() const { return items_; }
  // The server's "resultsCount"; none until an answer carries one.
  [[nodiscard]] std::optional<std::int64_t> totalCount() const { return totalCount_; }

  // Failures: ZymApiException (code 3 for an answer of unexpected shape, nothing cached),
  // ZymOperationCancelled, the registry's errors for an unregistered type.
  [[nodiscard]] QCoro::Task<ZymRecordList> requestItems(
      ZymDataRequestParams params = ZymDataRequestParams(), ZymRequestItemsOptions options = {});
  // The first record, or a new empty record of the type when there is none (never null).
  [[nodiscard]] QCoro::Task<ZymDataItemPtr> requestItem(ZymRequestItemOptions options = {});

  // Reads a map answer: its records into the cache (unless the filter reads detached), the
  // total count, then the referents of the paths. Gives the results. `url` names the call
  // in the message of a malformed answer.
  [[nodiscard]] QCoro::Task<ZymRecordList> loadDataAndReferences(
      nlohmann::ordered_json answer, QStringList references,
      std::optional<ZymDataRequestParams> filter = std::nullopt, QString url = {});

  // Every reference path of the type: its reference and untyped reference fields and table
  // parts (not "ownerId"), and through each table part the paths of its row type.
  [[nodiscard]] static QStringList addAllReferences(const ZymItemType& type);

 private:
  [[nodiscard]] QCoro::Task<ZymRecordList> requestFromServer(ZymDataRequestParams params,
                                                             ZymRequestItemsOptions options);
  [[nodiscard]] QCoro::Task<ZymRecordList> attempt(ZymDataRequestParams params,
                                                   ZymRequestItemsOptions options);
  [[nodiscard]] QCoro::Task<ZymRecordList> readAnswer(nlohmann::ordered_json answer,
                                                      ZymDataRequestParams params, QString url);
  [[nodiscard]] QCoro::Task<ZymRecordList> readListAnswer(nlohmann::ordered_json answer,
                                                          ZymDataRequestParams params, QString url);
  [[nodiscard]] QCoro::Task<ZymRecordList> requestFromLocalStore(
      ZymDataRequestParams params, std::optional<QStringList> loadReference);
  [[nodiscard]] QCoro::Task<bool> shouldRepeat(std::exception_ptr failure) const;

  ZymRecordList items_;
  std::optional<std::int64_t> totalCount_;
  ZymItemType dataType_;
  ZymRetryIf userRetryIf_;
  ZymDataStorageType storageType_;
};

// The text of a failure for debug lines: an API failure as "<code> ||| <message>", a
// standard exception by its message.
[[nodiscard]] QString zymFailureText(const std::exception_ptr& failure);

// The wait before repeat n of an item request: 200 ms × 2^min(n, 31), ±25 %, at most 15 s.
[[nodiscard]] ZymRetryOptions zymItemRequestRetryOptions(int attempts);

}  // namespace zym
