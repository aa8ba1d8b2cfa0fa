#include "data_framework/requests/zym_data_request.h"

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_field_usage.h"
#include "data_framework/requests/zym_answer_reader.h"
#include "data_framework/requests/zym_local_store_access.h"
#include "data_framework/requests/zym_referent_loader.h"
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "data_framework/transport/zym_malformed_answer.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

#include <algorithm>
#include <utility>

namespace zym {

namespace {

void note(const QString& text) { runtime::debugPrint(QStringLiteral("[zym_data] ") + text); }

void throwIfCancelled(const std::shared_ptr<ZymCancelToken>& token) {
  if (token && token->isCancelled()) throw ZymOperationCancelled::instance();
}

void addReferencePaths(const ZymItemType& type, QStringList& out, const QString& prefix,
                       std::vector<ZymItemType>& chain) {
  const ZymDataClient& client = ZymDataClient::client();
  if (!client.isRegistered(type)) return;
  // A table part whose rows lead back to a type on the way here would never end.
  if (std::find(chain.begin(), chain.end(), type) != chain.end()) return;
  chain.push_back(type);
  for (const auto& field : client.getFieldList(type)) {
    const ZymFieldKind kind = field->kind();
    if (kind != ZymFieldKind::reference && kind != ZymFieldKind::untypedReference &&
        kind != ZymFieldKind::referenceList) {
      continue;
    }
    if (field->name() == QLatin1String("ownerId")) continue;
    out.append(prefix + field->name());
    if (kind == ZymFieldKind::referenceList) {
      const auto& rows = static_cast<const ZymDataReferenceListField&>(*field);
      addReferencePaths(rows.referentType(), out, prefix + field->name() + QLatin1Char('.'), chain);
    }
  }
  chain.pop_back();
}

}  // namespace

QString zymFailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ZymApiException& error) {
    return error.toString();
  } catch (...) {
    return runtime::exceptionMessage(failure);
  }
}

ZymRetryOptions zymItemRequestRetryOptions(int attempts) {
  return ZymRetryOptions{.maxAttempts = attempts,
                         .delayFactor = std::chrono::milliseconds(200),
                         .randomizationFactor = 0.25,
                         .maxDelay = std::chrono::milliseconds(15000)};
}

ZymDataRequest::ZymDataRequest(ZymItemType dataType, ZymDataStorageType storageType)
    : dataType_(dataType), storageType_(storageType) {}

QStringList ZymDataRequest::addAllReferences(const ZymItemType& type) {
  QStringList paths;
  std::vector<ZymItemType> chain;
  addReferencePaths(type, paths, QString(), chain);
  return paths;
}

// ---- Requests ------------------------------------------------------------------------------

QCoro::Task<ZymRecordList> ZymDataRequest::requestItems(ZymDataRequestParams params,
                                                        ZymRequestItemsOptions options) {
  if (storageType_ == ZymDataStorageType::local) {
    auto reading = requestFromLocalStore(std::move(params), options.loadReference);
    ZymRecordList items = co_await std::move(reading);
    co_return items;
  }
  userRetryIf_ = options.userRetryIf;
  auto reading = requestFromServer(std::move(params), std::move(options));
  ZymRecordList items = co_await std::move(reading);
  co_return items;
}

QCoro::Task<ZymRecordList> ZymDataRequest::requestFromServer(ZymDataRequestParams params,
                                                             ZymRequestItemsOptions options) {
  ZymRetryOptions retry =
      zymItemRequestRetryOptions(options.autoRepeat ? options.autoRepeatCount : 1);
  // The token every attempt tests; cancelling it also ends a wait between attempts.
  retry.cancelToken = options.cancelToken ? options.cancelToken : ZymCancelToken::current();
  for (int attemptNo = 1;; ++attemptNo) {
    std::exception_ptr failure;
    try {
      auto call = attempt(params, options);
      ZymRecordList items = co_await std::move(call);
      co_return items;
    } catch (...) {
      failure = std::current_exception();
    }
    if (zymIsProgrammingError(failure) || attemptNo >= retry.maxAttempts) {
      std::rethrow_exception(failure);
    }
    auto asking = shouldRepeat(failure);
    const bool repeat = co_await std::move(asking);
    if (!repeat) std::rethrow_exception(failure);
    // A server that names its retry time is not asked again sooner (within the cap).
    auto wait = detail::zymWaitBeforeRepeat(failure, attemptNo, retry, {});
    co_await std::move(wait);
  }
}

QCoro::Task<bool> ZymDataRequest::shouldRepeat(std::exception_ptr failure) const {
  try {
    std::rethrow_exception(failure);
  } catch (const ZymOperationCancelled&) {
    co_return false;
  } catch (const ZymApiException& error) {
    const int code = error.error().code.value_or(0);
    if (code == 500 || code == zym_api_code::unexpectedAnswer) {
      co_return false;
    }
  } catch (...) {
  }
  // 400, 401, 403, 404 and a 409 without a retry time cannot succeed by repeating: a refused
  // right must not be asked again for hours.
  if (zymIsFinalRefusal(failure)) {
    co_return false;
  }
  if (!userRetryIf_) co_return true;
  const ZymRetryIf retryIf = userRetryIf_;
  auto asking = retryIf(failure);
  const bool repeat = co_await std::move(asking);
  co_return repeat;
}

QCoro::Task<ZymRecordList> ZymDataRequest::attempt(ZymDataRequestParams params,
                                                   ZymRequestItemsOptions options) {
  const std::shared_ptr<ZymCancelToken> token =
      options.cancelToken ? options.cancelToken : ZymCancelToken::current();
  throwIfCancelled(token);

  const ZymDataItemPtr prototype = ZymDataClient::client().getNewObject(dataType_);
  const std::shared_ptr<ZymDataProvider> provider = prototype->remoteProvider();

  if (!params.referenceList()) {
    params.setReferenceList(options.loadReference ? *options.loadReference
                                                  : addAllReferences(dataType_));
  }
  nlohmann::ordered_json body = params.toJson();
  const QString path = options.function.isEmpty() ? prototype->apiRequestItems() : options.function;
  const QString url = provider->serverUri() + path;
  ZymFieldUsage::noteRequest(prototype->typeName(), url, params.referenceList());

  ZymHeaders headers = provider->getAuthorizationHeader();
  ZymListRequestOptions callOptions{.cancelToken = token};
  nlohmann::ordered_json answer;
  try {
    QString method = QStringLiteral("POST");
    auto call = provider->baseRequestList(url, std::move(headers), std::move(method),
                                          std::move(body), url, std::move(callOptions));
    answer = co_await std::move(call);
  } catch (const ZymApiException& error) {
    if (!ZymMalformedAnswer::isUndecodable(error.error())) throw;
    throw ZymMalformedAnswer::undecodable(error.error(),
                                          {.url = url, .dataTypeName = prototype->typeName()});
  }
  throwIfCancelled(token);

  items_.clear();
  std::exception_ptr failure;
  try {
    if (token) {
      auto reading = ZymCancelToken::runScoped<ZymRecordList>(
          token, [this, &answer, &params, &url] { return readAnswer(answer, params, url); });
      items_ = co_await std::move(reading);
    } else {
      auto reading = readAnswer(answer, params, url);
      items_ = co_await std::move(reading);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    note(zymFailureText(failure));
    std::rethrow_exception(failure);
  }
  throwIfCancelled(token);
  // QCoro moves whatever co_return names: return a copy, the request keeps its items.
  ZymRecordList items = items_;
  co_return items;
}

QCoro::Task<ZymRecordList> ZymDataRequest::readAnswer(nlohmann::ordered_json answer,
                                                      ZymDataRequestParams params, QString url) {
  if (answer.is_null() || (answer.is_string() && answer.get_ref<const std::string&>().empty())) {
    co_return ZymRecordList{};
  }
  if (answer.is_object()) {
    QStringList references = params.referenceList().value_or(QStringList{});
    std::optional<ZymDataRequestParams> filter = std::move(params);
    auto reading =
        loadDataAndReferences(std::move(answer), std::move(references), std::move(filter), url);
    ZymRecordList items = co_await std::move(reading);
    co_return items;
  }
  if (answer.is_array()) {
    auto reading = readListAnswer(std::move(answer), std::move(params), url);
    ZymRecordList items = co_await std::move(reading);
    co_return items;
  }
  throw ZymAnswerReader(dataType_, storageType_, url)
      .malformed(QStringLiteral("Ожидался массив объектов."), answer);
}

QCoro::Task<ZymRecordList> ZymDataRequest::readListAnswer(nlohmann::ordered_json answer,
                                                          ZymDataRequestParams params,
                                                          QString url) {
  ZymRecordList items = ZymAnswerReader(dataType_, storageType_, url).readRows(answer);
  if (!params.readDetached()) ZymDataClient::client().addItemsToCache(items);
  ZymReferentLoadOptions loadOptions{.storageType = storageType_,
                                     .readDetached = params.readDetached()};
  std::optional<QStringList> paths = params.referenceList();
  auto loading = loadAllReferents(items, std::move(paths), loadOptions);
  co_await std::move(loading);
  co_return items;
}

QCoro::Task<ZymRecordList> ZymDataRequest::loadDataAndReferences(
    nlohmann::ordered_json answer, QStringList references,
    std::optional<ZymDataRequestParams> filter, QString url) {
  const bool readDetached = filter && filter->readDetached();
  ZymMapAnswer read =
      ZymAnswerReader(dataType_, storageType_, url).readMap(answer, filter ? &*filter : nullptr);
  if (read.hasTotalCount) totalCount_ = read.totalCount;
  if (!readDetached) read.commitToCache();
  items_ = read.results;
  ZymReferentLoadOptions loadOptions{.storageType = storageType_, .readDetached = readDetached};
  std::optional<QStringList> paths = references;
  auto loading = loadAllReferents(read.results, std::move(paths), loadOptions);
  co_await std::move(loading);
  co_return read.results;
}

QCoro::Task<ZymDataItemPtr> ZymDataRequest::requestItem(ZymRequestItemOptions options) {
  ZymDataRequestParams params = options.filter ? options.filter->clone() : ZymDataRequestParams();
  params.setCount(1);
  ZymRequestItemsOptions itemsOptions{.autoRepeat = options.autoRepeat,
                                      .autoRepeatCount = options.autoRepeatCount,
                                      .function = options.function,
                                      .loadReference = options.loadReference,
                                      .userRetryIf = options.retryIf};
  auto reading = requestItems(std::move(params), std::move(itemsOptions));
  const ZymRecordList items = co_await std::move(reading);
  if (!items.empty()) co_return items.front();
  co_return ZymDataClient::client().getNewObject(dataType_);
}

// ---- Local store ---------------------------------------------------------------------------

QCoro::Task<ZymRecordList> ZymDataRequest::requestFromLocalStore(
    ZymDataRequestParams params, std::optional<QStringList> loadReference) {
  const QStringList references = loadReference ? *loadReference : addAllReferences(dataType_);
  params.setReferenceList(references);
  const ZymDataItemPtr prototype = ZymDataClient::client().getNewObject(dataType_);
  ZymDataRequestParams storeParams = params;
  auto reading = ZymLocalStoreAccess::current().requestItems(prototype, std::move(storeParams));
  items_ = co_await std::move(reading);

  std::exception_ptr failure;
  try {
    if (!params.readDetached()) ZymDataClient::client().addItemsToCache(items_);
    ZymReferentLoadOptions loadOptions{.storageType = ZymDataStorageType::local,
                                       .readDetached = params.readDetached()};
    std::optional<QStringList> paths = references;
    auto loading = loadAllReferents(items_, std::move(paths), loadOptions);
    co_await std::move(loading);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    note(zymFailureText(failure));
    std::rethrow_exception(failure);
  }
  ZymRecordList items = items_;
  co_return items;
}

}  // namespace zym
