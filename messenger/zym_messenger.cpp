#include "messenger/zym_messenger.h"

#include "platform/runtime/errors.h"

#include <utility>

namespace messenger {

namespace {

std::shared_ptr<ZymMessengerRuntime>& installed() {
  static std::shared_ptr<ZymMessengerRuntime> runtime;
  return runtime;
}

std::shared_ptr<ZymMessengerRuntime> required() {
  auto runtime = installed();
  if (!runtime) throw runtime::StateError(QStringLiteral("The messenger is not available"));
  return runtime;
}

}  // namespace

void ZymMessenger::install(std::shared_ptr<ZymMessengerRuntime> runtime) {
  installed() = std::move(runtime);
}

std::shared_ptr<ZymMessengerRuntime> ZymMessenger::runtime() { return installed(); }

QCoro::Task<> ZymMessenger::init(QString baseUrl, ZymMessengerTokenProvider tokens,
                                 ZymMessengerLocale locale, ZymMessengerTheme theme) {
  const auto runtime = required();
  co_await runtime->init(std::move(baseUrl), std::move(tokens), std::move(locale), theme);
}

QCoro::Task<> ZymMessenger::clearOfflineCache() {
  const auto runtime = required();
  co_await runtime->clearOfflineCache();
}

QCoro::Task<> ZymMessenger::dispose() {
  const auto runtime = required();
  co_await runtime->dispose();
}

QCoro::Task<> ZymMessenger::reauthenticate() {
  const auto runtime = required();
  co_await runtime->reauthenticate();
}

}  // namespace messenger
