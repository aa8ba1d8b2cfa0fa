#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zym {
class ZymDataProvider;
}

namespace login {

// The memory of a session that expired, across restarts: whose it was, and the sending of
// queued changes held back until somebody signs in again.
class SessionRelogin final {
 public:
  SessionRelogin() = delete;

  // One per machine, without the instance suffix.
  static inline const QString kPreferenceKey = QStringLiteral("session_relogin.expired_user");

  // At start-up: keeps the sending held back while a re-login is pending.
  static void restoreOnStart();
  // Holds the sending back, then remembers the user.
  static void markExpired(const QString& userId);
  // A user signed in and loaded. The same user: the queued match data goes out with the new
  // session. Another user: the expired user's queued match data is set aside for that user's
  // next sign-in (true), never dropped; when it cannot be set aside the sending stays held
  // back and the re-login stays pending, so nothing goes out under the wrong account.
  [[nodiscard]] static QCoro::Task<bool> onUserReady(QString userId);
};

// One named step of clearing the previous user's data at sign-out.
struct SessionClearStep final {
  enum class WhenKeeping {
    runs,     // also after an expired session
    skipped,  // only at an ordinary sign-out
  };
  QString name;
  WhenKeeping whenKeeping = WhenKeeping::runs;
  // Told whether the data a re-login of the same user needs is to be kept.
  std::function<QCoro::Task<>(bool keepForRelogin)> run;
};

// What the guard reaches of the application; `defaultEnvironment` wires the central
// controller, the navigator, the dialogs and the snack bar.
struct SessionGuardEnvironment final {
  // The signed-in user's id; none when the central controller is not registered.
  std::function<std::optional<QString>()> currentUserId;
  // The server connection; may be none.
  std::function<std::shared_ptr<zym::ZymDataProvider>()> dataProvider;
  // An offline start is in progress (its connect step checks the session itself).
  std::function<bool()> offlineStartInProgress;
  // Shows the undelivered-events warning and waits until it closes; false when it could not
  // be shown.
  std::function<QCoro::Task<bool>()> warnUndeliveredEvents;
  // The "session expired" snack bar.
  std::function<void(const QString& text)> showExpiredNotice;
  std::function<QString()> currentRoute;
  std::function<void(const QString& route)> go;
};

// Signs the user out in an orderly way when the server rejects the current session.
class SessionGuard final {
 public:
  SessionGuard() = delete;

  static void configure(SessionGuardEnvironment environment);
  [[nodiscard]] static SessionGuardEnvironment defaultEnvironment();
  // The data framework's expired-session handler and the start-up restore.
  static void install();
  // Later features add their clearing steps (after the built-in ones, in the order added).
  static void addClearStep(SessionClearStep step);

  // A 401 on the current session: remembers the user, warns about undelivered match events,
  // clears the previous user's data except the match queues, signs out and opens "/login".
  // A second call while one runs, and a call during an offline start, do nothing.
  [[nodiscard]] static QCoro::Task<> handleSessionExpired();
  // With bestEffort a failing step is logged and the next runs; without it the first failure
  // passes on.
  [[nodiscard]] static QCoro::Task<> clearPreviousUserData(bool bestEffort = false,
                                                           bool keepForRelogin = false);
  // The central controller calls it when a signed-in user has loaded.
  [[nodiscard]] static QCoro::Task<> onUserReady(QString userId);
  [[nodiscard]] static bool isHandling();

  static void resetForTesting();
};

}  // namespace login
