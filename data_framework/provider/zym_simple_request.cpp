#include "data_framework/provider/zym_simple_request.h"

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_malformed_answer.h"
#include "platform/runtime/debug_print.h"

namespace zym {

QString ZymSimpleValue<QString>::read(const nlohmann::ordered_json& element) {
  if (element.is_string()) {
    return QString::fromStdString(element.get<std::string>());
  }
  if (element.is_null()) {
    return {};
  }
  return QString::fromStdString(element.dump());
}

namespace detail {
namespace {

// What the request calls its answers in messages of malformed ones.
const QString kDataTypeName = QStringLiteral("ZymSimpleRequest");

bool refusedBySimpleRules(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ZymOperationCancelled&) {
    return true;
  } catch (const ZymApiException& e) {
    const int code = e.error().code.value_or(-1);
    return code == 400 || code == 401 || code == 500 || code == zym_api_code::unexpectedAnswer ||
           zymIsFinalRefusal(failure);
  } catch (...) {
    return false;
  }
}

[[nodiscard]] QCoro::Task<bool> simpleRepeatTest(std::shared_ptr<ZymSimpleRequestState> state,
                                                 std::shared_ptr<ZymCancelToken> token,
                                                 std::exception_ptr failure) {
  if (refusedBySimpleRules(failure) || token->isCancelled()) {
    co_return false;
  }
  if (!state->retryIf) {
    co_return true;
  }
  auto asked = state->retryIf(failure);
  const bool repeat = co_await std::move(asked);
  co_return repeat;
}

std::vector<nlohmann::ordered_json> resultsOf(const nlohmann::ordered_json& answer) {
  std::vector<nlohmann::ordered_json> items;
  if (!answer.is_object()) {
    return items;
  }
  try {
    for (auto it = answer.begin(); it != answer.end(); ++it) {
      if (it.key() != "_results_" && it.key() != "results") {
        continue;
      }
      if (!it.value().is_array()) {
        throw std::runtime_error(it.key() + " is no list");
      }
      items.assign(it.value().begin(), it.value().end());
    }
  } catch (const std::exception& e) {
    runtime::debugPrint(QString::fromUtf8(e.what()));
  }
  return items;
}

// The token of a new call, chosen once for all its attempts: the flow's current token, else
// one of the call's own. A call that made its token itself is abandoned by the next call of
// the same request; a repeat of an older call never touches a newer one.
std::shared_ptr<ZymCancelToken> startCall(ZymSimpleRequestState& state) {
  if (state.ownToken && state.token && !state.token->isCancelled()) {
    state.token->cancel();
  }
  std::shared_ptr<ZymCancelToken> token = ZymCancelToken::current();
  state.ownToken = !token;
  if (!token) {
    token = ZymCancelToken::create();
  }
  state.token = token;
  return token;
}

[[nodiscard]] QCoro::Task<std::vector<nlohmann::ordered_json>> simpleAttempt(
    std::shared_ptr<ZymSimpleRequestState> state, std::shared_ptr<ZymCancelToken> token,
    nlohmann::ordered_json body, QString url, std::shared_ptr<ZymDataProvider> provider) {
  token->throwIfCancelled();

  ZymListRequestOptions options;
  options.cancelToken = token;
  options.params = nlohmann::ordered_json::object();
  nlohmann::ordered_json answer;
  try {
    auto call = provider->baseRequestList(url, provider->getAuthorizationHeader(),
                                          QStringLiteral("POST"), body, url, options);
    answer = co_await std::move(call);
  } catch (const ZymApiException& error) {
    if (!ZymMalformedAnswer::isUndecodable(error.error())) throw;
    const ZymApiException malformed =
        ZymMalformedAnswer::undecodable(error.error(), {.url = url, .dataTypeName = kDataTypeName});
    runtime::debugPrint(malformed.toString());
    throw malformed;
  }
  token->throwIfCancelled();
  std::vector<nlohmann::ordered_json> items = resultsOf(answer);
  state->items = items;
  co_return items;
}

}  // namespace

void zymSimpleRequestReadFailed(const std::exception& failure) {
  runtime::debugPrint(QString::fromUtf8(failure.what()));
}

[[nodiscard]] QCoro::Task<std::vector<nlohmann::ordered_json>> zymSimpleRequestCall(
    std::shared_ptr<ZymSimpleRequestState> state, ZymSimpleCall call) {
  state->retryIf = call.options.retryIf;
  const std::shared_ptr<ZymCancelToken> token = startCall(*state);
  const nlohmann::ordered_json body = call.params.toJson();
  const std::shared_ptr<ZymDataProvider> provider = std::move(call.provider);
  const QString url = provider->serverUri() + call.functionPath;
  std::function<QCoro::Task<std::vector<nlohmann::ordered_json>>()> attempt = [state, token, body,
                                                                               url, provider] {
    return simpleAttempt(state, token, body, url, provider);
  };
  if (!call.autoRepeat) {
    auto once = attempt();
    std::vector<nlohmann::ordered_json> items = co_await std::move(once);
    co_return items;
  }
  ZymRetryOptions retry;
  retry.maxAttempts = call.options.autoRepeatCount;
  retry.delayFactor = std::chrono::milliseconds(200);
  retry.randomizationFactor = 0.25;
  retry.maxDelay = std::chrono::milliseconds(30000);
  retry.cancelToken = token;
  const ZymRetryIf repeatTest = [state, token](std::exception_ptr failure) {
    return simpleRepeatTest(state, token, failure);
  };
  auto repeated =
      zymRetry<std::vector<nlohmann::ordered_json>>(std::move(attempt), retry, repeatTest);
  std::vector<nlohmann::ordered_json> items = co_await std::move(repeated);
  co_return items;
}

}  // namespace detail
}  // namespace zym
