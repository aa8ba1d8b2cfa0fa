#include "sync/match_sync_controller.h"

#include "platform/reactive/completer.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"

#include <exception>
#include <utility>

namespace offline_sync {

namespace {

// One start of the messenger; its waiters get the failure, or none on success.
struct Start {
  reactive::Completer<std::exception_ptr> done;
};

struct State {
  MessengerServiceEnvironment environment;
  bool running = false;
  std::shared_ptr<Start> start;
};

State& state() {
  static State current;
  return current;
}

QCoro::Task<> runStart(std::shared_ptr<Start> start, QString baseUrl) {
  std::exception_ptr failure;
  try {
    const MessengerServiceEnvironment& environment = state().environment;
    if (!environment.tokenProvider) {
      throw runtime::StateError(QStringLiteral("The messenger has no server connection"));
    }
    messenger::ZymMessengerTokenProvider tokens = environment.tokenProvider();
    const MessengerAppColors colors =
        environment.colors ? environment.colors() : MessengerAppColors{};
    co_await messenger::ZymMessenger::init(std::move(baseUrl), std::move(tokens),
                                           MessengerService::currentLocale(),
                                           MessengerService::theme(colors));
    // A sign-out during the start forgot it: the messenger it started is not this session's.
    if (state().start == start) state().running = true;
  } catch (...) {
    failure = std::current_exception();
  }
  start->done.complete(failure);
}

}  // namespace

void MessengerService::configure(MessengerServiceEnvironment environment) {
  state().environment = std::move(environment);
}

QCoro::Task<> MessengerService::ensureInitialized() {
  State& current = state();
  if (!current.start) {
    if (!current.environment.baseUrl) {
      throw runtime::StateError(QStringLiteral("The messenger is not available"));
    }
    // A missing or invalid address fails here, before anything is remembered.
    QString baseUrl = current.environment.baseUrl();
    auto start = std::make_shared<Start>();
    current.start = start;
    runtime::fireAndForget(runStart(start, std::move(baseUrl)));
  }
  const std::shared_ptr<Start> start = current.start;
  const std::exception_ptr failure = co_await start->done;
  if (failure) {
    if (state().start == start) state().start.reset();
    std::rethrow_exception(failure);
  }
}

messenger::ZymMessengerLocale MessengerService::currentLocale() {
  const MessengerServiceEnvironment& environment = state().environment;
  return {environment.languageCode ? environment.languageCode() : QStringLiteral("en")};
}

messenger::ZymMessengerTheme MessengerService::theme(const MessengerAppColors& colors) {
  messenger::ZymMessengerTheme theme;
  theme.primary = colors.primary;
  theme.onPrimary = 0xFF212121;
  theme.secondary = colors.secondary;
  theme.onSecondary = 0xFF463B0B;
  theme.error = colors.error;
  theme.onError = 0xFF000000;
  theme.surface = colors.mainBackground;
  theme.onSurface = colors.text;
  theme.background = 0xFF121212;
  theme.onBackground = 0xFFFFFFFF;
  theme.dark = true;
  return theme;
}

QCoro::Task<> MessengerService::onLoggedOut() {
  if (!state().running) co_return;
  std::exception_ptr clearFailure;
  try {
    co_await messenger::ZymMessenger::clearOfflineCache();
  } catch (...) {
    clearFailure = std::current_exception();
  }
  try {
    co_await messenger::ZymMessenger::dispose();
  } catch (...) {
    state().running = false;
    state().start.reset();
    throw;
  }
  state().running = false;
  state().start.reset();
  if (clearFailure) std::rethrow_exception(clearFailure);
}

QCoro::Task<> MessengerService::onServerChanged() { co_await onLoggedOut(); }

QCoro::Task<> MessengerService::onUserChanged() {
  if (!state().running) co_return;
  co_await messenger::ZymMessenger::reauthenticate();
}

bool MessengerService::isRunning() { return state().running; }

void MessengerService::resetForTesting() { state() = State{}; }

}  // namespace offline_sync
