#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "data_framework/transport/zym_retry.h"

namespace zym {

class ZymDataProvider;

// Reads one element of a simple request's results; the default asks nlohmann (numbers,
// texts, maps as nlohmann::ordered_json or any type nlohmann can convert to).
template <typename T>
struct ZymSimpleValue {
  [[nodiscard]] static T read(const nlohmann::ordered_json& element) { return element.get<T>(); }
};

template <>
struct ZymSimpleValue<QString> {
  [[nodiscard]] static QString read(const nlohmann::ordered_json& element);
};

struct ZymSimpleRequestOptions final {
  int autoRepeatCount = 1000;
  // The caller's repeat test; none repeats every failure the fixed rules allow.
  ZymRetryIf retryIf = {};
};

// The state of a simple request, shared with the calls in flight so that a request may be
// dropped by its owner while a call runs.
struct ZymSimpleRequestState final {
  std::vector<nlohmann::ordered_json> items;
  ZymRetryIf retryIf;
  // The token of the latest call, kept by all its attempts, and whether that call made it.
  std::shared_ptr<ZymCancelToken> token;
  bool ownToken = false;
};

namespace detail {
// One call of a simple request, as requestItems was given it.
struct ZymSimpleCall final {
  bool autoRepeat = false;
  ZymDataRequestParams params{};
  // Appended to the server address ("/Api/GetRights").
  QString functionPath;
  std::shared_ptr<ZymDataProvider> provider;
  ZymSimpleRequestOptions options;
};

// The results of the call (an empty list for an answer without them); repeats as the
// options say. A successful status with an undecodable body is the code-3 failure of a
// malformed answer and is not repeated.
[[nodiscard]] QCoro::Task<std::vector<nlohmann::ordered_json>> zymSimpleRequestCall(
    std::shared_ptr<ZymSimpleRequestState> state, ZymSimpleCall call);

void zymSimpleRequestReadFailed(const std::exception& failure);

template <typename T>
[[nodiscard]] QCoro::Task<std::vector<T>> zymSimpleRequestItems(
    std::shared_ptr<ZymSimpleRequestState> state, ZymSimpleCall call) {
  auto calling = zymSimpleRequestCall(state, std::move(call));
  const std::vector<nlohmann::ordered_json> raw = co_await std::move(calling);
  std::vector<T> items;
  items.reserve(raw.size());
  try {
    for (const auto& element : raw) {
      items.push_back(ZymSimpleValue<T>::read(element));
    }
  } catch (const std::exception& e) {
    // A value of another kind than asked: the items read so far stand.
    zymSimpleRequestReadFailed(e);
  }
  co_return items;
}
}  // namespace detail

// Calls a named server function ("/Api/GetRights") that answers with plain values under
// "results" (or "_results_") instead of records, with the repeat machinery of item requests.
// A new call on the same request abandons the one before it when the request made that
// call's cancel token itself.
template <typename T>
class ZymSimpleRequest final {
 public:
  ZymSimpleRequest() : state_(std::make_shared<ZymSimpleRequestState>()) {}

  [[nodiscard]] QCoro::Task<std::vector<T>> requestItems(bool autoRepeat,
                                                         ZymDataRequestParams params,
                                                         QString functionPath,
                                                         std::shared_ptr<ZymDataProvider> provider,
                                                         ZymSimpleRequestOptions options = {}) {
    return detail::zymSimpleRequestItems<T>(state_, {.autoRepeat = autoRepeat,
                                                     .params = std::move(params),
                                                     .functionPath = std::move(functionPath),
                                                     .provider = std::move(provider),
                                                     .options = std::move(options)});
  }

  // The results of the last call as JSON values.
  [[nodiscard]] const std::vector<nlohmann::ordered_json>& items() const { return state_->items; }
  [[nodiscard]] const std::shared_ptr<ZymCancelToken>& token() const { return state_->token; }
  [[nodiscard]] bool ownToken() const { return state_->ownToken; }

 private:
  std::shared_ptr<ZymSimpleRequestState> state_;
};

}  // namespace zym
