#include "login/session_guard.h"

#include "data_framework/navigator/zym_navigator.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/transport/zym_unauthorized_dispatch.h"
#include "l10n/app_language.h"
#include "model/data_controller/data_controller.h"
#include "model/user_item.h"
#include "platform/preferences/preference_store.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/navigator.h"
#include "platform/routing/overlay_host.h"
#include "platform/routing/snack_bar_service.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"
#include "service/offline_start.h"
#include "sync/match_sync_controller.h"
#include "sync/outbox/session_send_gate.h"

#include <QCoroSignal>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace login {
namespace {

const QString kLoginRoute = QStringLiteral("/login");

struct GuardState {
  bool handling = false;
  std::optional<SessionGuardEnvironment> environment;
  std::vector<SessionClearStep> extraSteps;
};

GuardState& state() {
  static GuardState guard;
  return guard;
}

const SessionGuardEnvironment& environment() {
  if (!state().environment) state().environment = SessionGuard::defaultEnvironment();
  return *state().environment;
}

QString describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

// The warning that neither the back action nor a tap outside closes: only its button.
class UndeliveredEventsDialog final : public QDialog {
 public:
  explicit UndeliveredEventsDialog(QWidget* parent) : QDialog(parent) {
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    const l10n::AppLocalizations& texts = l10n::AppLanguage::current();
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(texts.session_guard_undelivered_events(), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* button = new QPushButton(texts.session_guard_login(), this);
    button->setObjectName(QStringLiteral("session-guard-login"));
    button->setFlat(true);
    layout->addWidget(button, 0, Qt::AlignRight);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
  }

  void reject() override {}  // Escape and the window's close do nothing

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (result() != QDialog::Accepted) event->ignore();
  }
};

QCoro::Task<bool> showUndeliveredWarning() {
  try {
    QWidget* host = routing::activeNavigatorHost()();
    if (!host) co_return false;
    QPointer<UndeliveredEventsDialog> dialog = new UndeliveredEventsDialog(host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    co_return true;
  } catch (const std::exception& e) {
    runtime::debugPrint(
        QStringLiteral("[SessionGuard] не удалось показать предупреждение о недоставленных "
                       "событиях: ") +
        QString::fromUtf8(e.what()));
    co_return false;
  }
}

model::DataController* registeredController() {
  return reactive::ControllerRegistry::instance().find<model::DataController>();
}

// Runs one named step under the clearing rules.
QCoro::Task<> runStep(const QString& name, bool bestEffort, const char* during,
                      std::function<QCoro::Task<>()> step) {
  try {
    auto run = step();
    co_await std::move(run);
  } catch (...) {
    if (!bestEffort) throw;
    runtime::debugPrint(QStringLiteral("[SessionGuard] %1 failed %2: %3\n%4")
                            .arg(name, QString::fromLatin1(during),
                                 describe(std::current_exception()),
                                 QStringLiteral("(no stack trace)")));
  }
}

}  // namespace

// --- SessionRelogin ---

void SessionRelogin::restoreOnStart() {
  try {
    if (preferences::PreferenceStore::instance()->contains(kPreferenceKey)) {
      offline_sync::SessionSendGate::suspend();
    }
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[SessionRelogin] restoreOnStart: ") +
                        QString::fromUtf8(e.what()));
  }
}

void SessionRelogin::markExpired(const QString& userId) {
  offline_sync::SessionSendGate::suspend();
  preferences::PreferenceStore::instance()->setString(kPreferenceKey, userId);
}

QCoro::Task<bool> SessionRelogin::onUserReady(QString userId) {
  const auto store = preferences::PreferenceStore::instance();
  if (!store->contains(kPreferenceKey)) {
    offline_sync::SessionSendGate::resume();
    co_return false;
  }
  const QString expired = store->getString(kPreferenceKey).value_or(QString());
  bool otherUser = false;
  if (expired.isEmpty() || expired != userId) {
    otherUser = true;
    const auto queues = offline_sync::MatchEventQueues::current();
    if (queues) {
      try {
        auto keep = queues->keepForNextSignIn(expired);
        co_await std::move(keep);
      } catch (...) {
        // Nothing may go out under the new account, and nothing is dropped: the sending stays
        // held back until the expired user signs in again.
        runtime::debugPrint(
            QStringLiteral("[SessionRelogin] не удалось отложить данные прежнего пользователя: ") +
            describe(std::current_exception()));
        co_return true;
      }
    }
  }
  store->remove(kPreferenceKey);
  offline_sync::SessionSendGate::resume();
  co_return otherUser;
}

// --- SessionGuard ---

void SessionGuard::configure(SessionGuardEnvironment environment) {
  state().environment = std::move(environment);
}

SessionGuardEnvironment SessionGuard::defaultEnvironment() {
  SessionGuardEnvironment env;
  env.currentUserId = []() -> std::optional<QString> {
    model::DataController* controller = registeredController();
    if (!controller) return std::nullopt;
    return controller->currentUser() ? controller->currentUser()->id() : QString();
  };
  env.dataProvider = []() -> std::shared_ptr<zym::ZymDataProvider> {
    model::DataController* controller = registeredController();
    if (!controller) return nullptr;
    return controller->bootProvider();
  };
  env.offlineStartInProgress = [] {
    return service::OfflineStart::instance().phase() != service::OfflineStartPhase::idle;
  };
  env.warnUndeliveredEvents = &showUndeliveredWarning;
  env.showExpiredNotice = [](const QString& text) {
    static QPointer<routing::SnackBarService> service;
    if (!service) service = new routing::SnackBarService();
    routing::SnackBarMessage message;
    message.text = text;
    message.background = QColor(0xFFFFA000u);  // warning
    message.duration = std::chrono::seconds(5);
    service->show(std::move(message));
  };
  env.currentRoute = [] { return zym::ZymNavigator::instance().currentRoute(); };
  env.go = [](const QString& route) {
    runtime::fireAndForget([](QString to) -> QCoro::Task<> {
      auto go = zym::ZymNavigator::go(to);
      co_await std::move(go);
    }(route));
  };
  return env;
}

void SessionGuard::install() {
  SessionRelogin::restoreOnStart();
  zym::ZymUnauthorizedDispatch::setHandler([](zym::ZymApiException) -> QCoro::Task<> {
    auto handle = handleSessionExpired();
    co_await std::move(handle);
  });
}

void SessionGuard::addClearStep(SessionClearStep step) {
  state().extraSteps.push_back(std::move(step));
}

bool SessionGuard::isHandling() { return state().handling; }

QCoro::Task<> SessionGuard::handleSessionExpired() {
  const SessionGuardEnvironment& env = environment();
  if (env.offlineStartInProgress && env.offlineStartInProgress()) {
    runtime::debugPrint(QStringLiteral(
        "[SessionGuard] 401 во время офлайн-старта — выход не делаем, сессию проверит connect"));
    co_return;
  }
  if (state().handling) co_return;
  state().handling = true;
  const std::optional<QString> userId = env.currentUserId ? env.currentUserId() : std::nullopt;
  if (!userId) {
    runtime::debugPrint(
        QStringLiteral("[SessionGuard] DataController not found, skip: not registered"));
    state().handling = false;
    co_return;
  }
  try {
    SessionRelogin::markExpired(*userId);
    bool warned = false;
    const auto queues = offline_sync::MatchEventQueues::current();
    if (queues && queues->hasUndeliveredEvents() && env.warnUndeliveredEvents) {
      auto warn = env.warnUndeliveredEvents();
      warned = co_await std::move(warn);
    }
    auto clear = clearPreviousUserData(true, true);
    co_await std::move(clear);
    if (const auto provider = env.dataProvider ? env.dataProvider() : nullptr) {
      try {
        auto logout = provider->logout(nullptr);
        co_await std::move(logout);
      } catch (...) {
        runtime::debugPrint(
            QStringLiteral("[SessionGuard] logout failed while handling expired session: ") +
            describe(std::current_exception()) + QStringLiteral("\n(no stack trace)"));
      }
    }
    if (env.currentRoute && env.go && env.currentRoute() != kLoginRoute) env.go(kLoginRoute);
    if (!warned && env.showExpiredNotice) {
      env.showExpiredNotice(l10n::AppLanguage::current().session_guard_expired());
    }
  } catch (...) {
    state().handling = false;
    throw;
  }
  state().handling = false;
}

QCoro::Task<> SessionGuard::clearPreviousUserData(bool bestEffort, bool keepForRelogin) {
  const auto queues = offline_sync::MatchEventQueues::current();
  if (!keepForRelogin && queues) {
    auto forget = queues->forgetAll();
    co_await std::move(forget);
  }
  const char* during = "during logout";
  auto messenger = runStep(QStringLiteral("messenger"), bestEffort, during,
                           [] { return offline_sync::MessengerService::onLoggedOut(); });
  co_await std::move(messenger);
  auto offline = runStep(QStringLiteral("offlineStart"), bestEffort, during,
                         [] { return service::OfflineStartRecord::forget(); });
  co_await std::move(offline);
  if (queues) {
    // The queues' memory always goes; their storage stays for a re-login of the same user.
    auto memory = runStep(QStringLiteral("lineupDrafts"), bestEffort, during,
                          [queues] { return queues->forgetMemory(); });
    co_await std::move(memory);
  }
  const std::vector<SessionClearStep> steps = state().extraSteps;
  for (const SessionClearStep& step : steps) {
    if (keepForRelogin && step.whenKeeping == SessionClearStep::WhenKeeping::skipped) continue;
    auto run = runStep(step.name, bestEffort, during,
                       [&step, keepForRelogin] { return step.run(keepForRelogin); });
    co_await std::move(run);
  }
}

QCoro::Task<> SessionGuard::onUserReady(QString userId) {
  try {
    auto ready = SessionRelogin::onUserReady(std::move(userId));
    co_await std::move(ready);
  } catch (...) {
    runtime::debugPrint(QStringLiteral("[SessionGuard] onUserReady: ") +
                        describe(std::current_exception()) + QStringLiteral("\n(no stack trace)"));
  }
}

void SessionGuard::resetForTesting() {
  state().handling = false;
  state().environment.reset();
  state().extraSteps.clear();
}

}  // namespace login
