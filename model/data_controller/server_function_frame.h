#pragma once

// The calling frame every named server function of the back-end follows: named parameters
// encoded as the server reads them and merged into the request parameters' "Parameters",
// a POST to "/Api/<Name>" with a bounded number of attempts, no progress of its own (one
// function shows a dialog), and every failure passed on unchanged.

#include "data_framework/provider/zym_simple_request.h"
#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_item_type.h"
#include "data_framework/transport/zym_retry.h"
#include "platform/datetime/date_time.h"

#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zym {
class ZymDataProvider;
class ZymEnum;
}  // namespace zym

namespace model::server_functions {

// What sets one function apart from the common frame.
struct FunctionShape final {
  // "/Api/GetRights".
  QString path;
  // Attempts in all.
  int attempts = 3;
  // False for functions that change something the server cannot tell apart when asked twice
  // (merging, mass deletes, link activations, payments, signing the agreement): they are
  // repeated only when the request surely never reached the server.
  bool repeatable = true;
  // A modal progress dialog stays up while the call runs.
  bool showProgress = false;
  // References loaded when the request parameters name none of their own.
  std::optional<QStringList> fixedReferences = std::nullopt;
};

// ---- Values of the named-parameter map ------------------------------------------------
[[nodiscard]] nlohmann::ordered_json text(const QString& value);
// "true" / "false".
[[nodiscard]] nlohmann::ordered_json flag(bool value);
// The decimal text.
[[nodiscard]] nlohmann::ordered_json integer(std::int64_t value);
// The shortest text that reads back to the same number; whole numbers keep one decimal.
[[nodiscard]] nlohmann::ordered_json real(double value);
// yyyy-MM-ddTHH:mm:ss.mmm, three more digits when there are microseconds, Z when in UTC.
[[nodiscard]] nlohmann::ordered_json date(const datetime::DateTime& value);
// The enumeration's integer value as a number.
[[nodiscard]] nlohmann::ordered_json enumeration(std::int64_t value);
[[nodiscard]] nlohmann::ordered_json enumeration(const zym::ZymEnum& value);
[[nodiscard]] nlohmann::ordered_json texts(const QStringList& values);
[[nodiscard]] nlohmann::ordered_json integers(const std::vector<std::int64_t>& values);
// The item's JSON object; null for no item.
[[nodiscard]] nlohmann::ordered_json item(const std::shared_ptr<const zym::ZymDataItem>& value);
template <class T>
[[nodiscard]] nlohmann::ordered_json items(const std::vector<std::shared_ptr<T>>& values) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& value : values) list.push_back(item(value));
  return list;
}

// Adds the named parameters to the request parameters' map (replacing entries of the same
// name), or makes them the map when there is none. A caller's object keeps the merge.
void mergeNamed(zym::ZymDataRequestParams& params, nlohmann::ordered_json named);

// The repeat test of a function: none for repeatable ones; for the others a repeat only
// after a failure to connect, when nothing was sent.
[[nodiscard]] zym::ZymRetryIf retryTest(const FunctionShape& shape);

// ---- Calls ------------------------------------------------------------------------------
[[nodiscard]] QCoro::Task<zym::ZymRecordList> callItems(FunctionShape shape, zym::ZymItemType type,
                                                        zym::ZymDataRequestParams params);
// The first item, or a new empty item of the type when the answer holds none.
[[nodiscard]] QCoro::Task<zym::ZymDataItemPtr> callItem(FunctionShape shape, zym::ZymItemType type,
                                                        zym::ZymDataRequestParams params);
// The answer's "results" (or "_results_"); an empty list for an answer without them. Fails
// at once, sending nothing, without a provider.
[[nodiscard]] QCoro::Task<std::vector<nlohmann::ordered_json>> callValues(
    FunctionShape shape, std::shared_ptr<zym::ZymDataProvider> provider,
    zym::ZymDataRequestParams params);

// Typed forms of the calls above.
template <class T>
[[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<T>>> callItemsOf(
    FunctionShape shape, zym::ZymDataRequestParams params) {
  auto calling = callItems(std::move(shape), zym::ZymItemType::of<T>(), std::move(params));
  const zym::ZymRecordList records = co_await std::move(calling);
  std::vector<std::shared_ptr<T>> typed;
  typed.reserve(records.size());
  for (const auto& record : records) {
    if (auto value = std::dynamic_pointer_cast<T>(record)) typed.push_back(std::move(value));
  }
  co_return typed;
}

template <class T>
[[nodiscard]] QCoro::Task<std::shared_ptr<T>> callItemOf(FunctionShape shape,
                                                         zym::ZymDataRequestParams params) {
  auto calling = callItem(std::move(shape), zym::ZymItemType::of<T>(), std::move(params));
  const zym::ZymDataItemPtr record = co_await std::move(calling);
  auto typed = std::dynamic_pointer_cast<T>(record);
  if (!typed) typed = std::make_shared<T>();
  co_return typed;
}

template <class V>
[[nodiscard]] QCoro::Task<std::vector<V>> callValuesOf(
    FunctionShape shape, std::shared_ptr<zym::ZymDataProvider> provider,
    zym::ZymDataRequestParams params) {
  auto calling = callValues(std::move(shape), std::move(provider), std::move(params));
  const std::vector<nlohmann::ordered_json> raw = co_await std::move(calling);
  std::vector<V> values;
  values.reserve(raw.size());
  try {
    for (const auto& element : raw) values.push_back(zym::ZymSimpleValue<V>::read(element));
  } catch (const std::exception& e) {
    // An element of another kind than asked: the values read so far stand.
    zym::detail::zymSimpleRequestReadFailed(e);
  }
  co_return values;
}

// Texts: a value of another kind is read as its JSON text, null as empty text.
[[nodiscard]] QCoro::Task<QStringList> callTextsOf(FunctionShape shape,
                                                   std::shared_ptr<zym::ZymDataProvider> provider,
                                                   zym::ZymDataRequestParams params);

}  // namespace model::server_functions
