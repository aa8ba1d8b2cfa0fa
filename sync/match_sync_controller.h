#pragma once

#include "messenger/zym_messenger.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace offline_sync {

// The application's colours the messenger's theme is built from.
struct MessengerAppColors {
  std::uint32_t primary = 0;
  std::uint32_t secondary = 0;
  std::uint32_t error = 0;
  std::uint32_t mainBackground = 0;
  std::uint32_t text = 0;
};

// What starting the messenger needs of the rest of the application. Each function may throw;
// a failure ends that start and is passed on to its callers.
struct MessengerServiceEnvironment {
  // The messenger server's base address; throws when the setting is missing or invalid.
  std::function<QString()> baseUrl;
  // A token provider over the central controller's server connection; throws when there is
  // no connection yet.
  std::function<messenger::ZymMessengerTokenProvider()> tokenProvider;
  // The application's current language code.
  std::function<QString()> languageCode;
  // The theme settings' colours.
  std::function<MessengerAppColors()> colors;
};

// Starts the embedded messenger once per signed-in session and stops or re-authenticates it
// when the user signs out, the server changes or the user changes. Process-wide state: whether
// the messenger runs and the pending or finished start, both reset by the sign-out step.
class MessengerService final {
 public:
  static void configure(MessengerServiceEnvironment environment);

  // Completes when the messenger runs; concurrent callers share one start. A failed start is
  // forgotten, so the next call starts again.
  [[nodiscard]] static QCoro::Task<> ensureInitialized();
  [[nodiscard]] static messenger::ZymMessengerLocale currentLocale();
  [[nodiscard]] static messenger::ZymMessengerTheme theme(const MessengerAppColors& colors);
  // Clears the offline cache and stops a running messenger; the state is reset even when
  // clearing fails, and then the failure is passed on.
  [[nodiscard]] static QCoro::Task<> onLoggedOut();
  [[nodiscard]] static QCoro::Task<> onServerChanged();
  // Re-authenticates a running messenger; nothing otherwise.
  [[nodiscard]] static QCoro::Task<> onUserChanged();
  [[nodiscard]] static bool isRunning();

  // Forgets the environment and the session state (tests and sign-out of the process).
  static void resetForTesting();
};

}  // namespace offline_sync
