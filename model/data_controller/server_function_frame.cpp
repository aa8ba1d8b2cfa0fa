#include "model/data_controller/server_function_frame.h"

#include "controls/zym_progress_dialog_helper.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_enum.h"
#include "data_framework/records/zym_real_text.h"
#include "data_framework/requests/zym_data_request.h"
#include "data_framework/transport/zym_api_exception.h"
#include "platform/runtime/errors.h"

#include <exception>
#include <utility>

namespace model::server_functions {

nlohmann::ordered_json text(const QString& value) { return value.toStdString(); }

nlohmann::ordered_json flag(bool value) { return value ? "true" : "false"; }

nlohmann::ordered_json integer(std::int64_t value) { return std::to_string(value); }

nlohmann::ordered_json real(double value) { return zym::zymRealText(value).toStdString(); }

nlohmann::ordered_json date(const datetime::DateTime& value) { return value.toIsoStdString(); }

nlohmann::ordered_json enumeration(std::int64_t value) { return value; }

nlohmann::ordered_json enumeration(const zym::ZymEnum& value) { return value.value(); }

nlohmann::ordered_json texts(const QStringList& values) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const QString& value : values) list.push_back(value.toStdString());
  return list;
}

nlohmann::ordered_json integers(const std::vector<std::int64_t>& values) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const std::int64_t value : values) list.push_back(value);
  return list;
}

nlohmann::ordered_json item(const std::shared_ptr<const zym::ZymDataItem>& value) {
  if (!value) return nullptr;
  return value->toJson();
}

void mergeNamed(zym::ZymDataRequestParams& params, nlohmann::ordered_json named) {
  std::optional<nlohmann::ordered_json> map = params.params();
  if (!map || !map->is_object()) {
    params.setParams(std::move(named));
    return;
  }
  for (auto it = named.begin(); it != named.end(); ++it) {
    (*map)[it.key()] = std::move(it.value());
  }
  params.setParams(std::move(map));
}

namespace {

// Only a call that never got a connection surely left the server untouched; a time-out
// after the request went out, a reset or any answer may follow work the server did.
bool neverSent(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const zym::ZymApiException& error) {
    return error.error().errorType == zym::ZymHttpFailureKind::connectionTimeout;
  } catch (...) {
    return false;
  }
}

[[nodiscard]] QCoro::Task<bool> repeatOnlyWhenNeverSent(std::exception_ptr failure) {
  co_return neverSent(failure);
}

}  // namespace

zym::ZymRetryIf retryTest(const FunctionShape& shape) {
  if (shape.repeatable) return {};
  return [](std::exception_ptr failure) { return repeatOnlyWhenNeverSent(std::move(failure)); };
}

QCoro::Task<zym::ZymRecordList> callItems(FunctionShape shape, zym::ZymItemType type,
                                          zym::ZymDataRequestParams params) {
  // Hidden when the call ends, also by an error.
  const zym::ZymProgressDialogHelper progress(shape.showProgress);
  zym::ZymDataRequest request(std::move(type), zym::ZymDataStorageType::server);
  zym::ZymRequestItemsOptions options;
  options.autoRepeat = true;
  options.autoRepeatCount = shape.attempts;
  options.function = shape.path;
  options.loadReference = shape.fixedReferences;
  options.userRetryIf = retryTest(shape);
  auto reading = request.requestItems(std::move(params), std::move(options));
  zym::ZymRecordList records = co_await std::move(reading);
  co_return records;
}

QCoro::Task<zym::ZymDataItemPtr> callItem(FunctionShape shape, zym::ZymItemType type,
                                          zym::ZymDataRequestParams params) {
  // Hidden when the call ends, also by an error.
  const zym::ZymProgressDialogHelper progress(shape.showProgress);
  zym::ZymDataRequest request(std::move(type), zym::ZymDataStorageType::server);
  zym::ZymRequestItemOptions options;
  options.autoRepeat = true;
  options.autoRepeatCount = shape.attempts;
  options.filter = std::move(params);
  options.function = shape.path;
  options.loadReference = shape.fixedReferences;
  options.retryIf = retryTest(shape);
  auto reading = request.requestItem(std::move(options));
  zym::ZymDataItemPtr record = co_await std::move(reading);
  co_return record;
}

QCoro::Task<std::vector<nlohmann::ordered_json>> callValues(
    FunctionShape shape, std::shared_ptr<zym::ZymDataProvider> provider,
    zym::ZymDataRequestParams params) {
  // Hidden when the call ends, also by an error.
  const zym::ZymProgressDialogHelper progress(shape.showProgress);
  if (!provider) {
    throw runtime::StateError(QStringLiteral("%1: no server connection").arg(shape.path));
  }
  zym::ZymSimpleRequest<nlohmann::ordered_json> request;
  zym::ZymSimpleRequestOptions options;
  options.autoRepeatCount = shape.attempts;
  options.retryIf = retryTest(shape);
  auto reading = request.requestItems(true, std::move(params), shape.path, std::move(provider),
                                      std::move(options));
  std::vector<nlohmann::ordered_json> values = co_await std::move(reading);
  co_return values;
}

QCoro::Task<QStringList> callTextsOf(FunctionShape shape,
                                     std::shared_ptr<zym::ZymDataProvider> provider,
                                     zym::ZymDataRequestParams params) {
  auto calling = callValuesOf<QString>(std::move(shape), std::move(provider), std::move(params));
  const std::vector<QString> values = co_await std::move(calling);
  co_return QStringList(values.begin(), values.end());
}

}  // namespace model::server_functions
