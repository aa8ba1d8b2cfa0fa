#pragma once

#include "data_framework/provider/zym_auth_controller.h"
#include "data_framework/provider/zym_data_provider.h"
#include "model/data_controller/data_controller_generated.h"
#include "model/data_controller/data_controller_links.h"
#include "model/data_controller/first_screen.h"
#include "model/data_controller/server_time_calibration.h"
#include "platform/reactive/completer.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zym {
class ZymServerParams;
}

namespace model {

class UserItem;
class DataController;

// The application's data provider: reports every connect to the boot stage machine and,
// after a connect that failed for network reasons, lets the server failover move to another
// main entry point before the boot stage machine decides on the retry.
class BootTrackingProvider final : public zym::ZymDataProvider {
  Q_OBJECT

 public:
  using ZymDataProvider::ZymDataProvider;

  [[nodiscard]] QCoro::Task<> connect(std::shared_ptr<zym::ZymAuthController> controller) override;
  // Moves the provider to `host` and tells the host switcher.
  [[nodiscard]] QCoro::Task<> adoptServerHost(QString host);

 private:
  [[nodiscard]] QCoro::Task<> connectOnce(std::shared_ptr<zym::ZymAuthController> controller);
  [[nodiscard]] QCoro::Task<> recoverConnect();
};

// The application's one central controller: made by the splash route's binding, alive for
// the whole run. It registers the data types, connects to the chosen server under the boot
// stage machine, loads what every screen needs of the signed-in user and chooses the first
// screen at the later of the splash end and the end of that load. UI thread only.
class DataController final : public DataControllerGenerated, public zym::ZymAuthController {
  Q_OBJECT

 public:
  // The build's version text and the version sent to the server (the part before "+").
  static constexpr const char* kBuildVersionText = "1.9.620+190620";

  DataController();
  ~DataController() override;

  // The process-wide server list: the built-in main entry points and, when
  // ZELVARO_SERVER_URL names one, that server in the group "test", which is then the
  // current address (and the stored choice) and is never raced or replaced.
  static const std::shared_ptr<zym::ZymServerParams>& availableServers();

  // The start-up sequence (started by onInit).
  [[nodiscard]] QCoro::Task<> runStartup();

  // --- zym::ZymAuthController ---
  [[nodiscard]] QCoro::Task<> onRetry(std::exception_ptr failure) override;
  [[nodiscard]] QCoro::Task<> showErrorByString(QString text) override;
  [[nodiscard]] QCoro::Task<> loadProviderData() override;

  // The splash animation ended.
  void splashAnimationFinished();
  // The first-screen decision; acts once per completed load, at the later of the splash
  // end and the load end.
  [[nodiscard]] QCoro::Task<> _gotoMainPage();
  [[nodiscard]] static bool hasPendingStartIntent();

  // The application's provider (the same object as DataControllerGenerated::provider(),
  // with the boot tracking it adds).
  [[nodiscard]] const std::shared_ptr<BootTrackingProvider>& bootProvider() const {
    return provider_;
  }

  // The server's current time: the device time corrected by the calibrated offset.
  [[nodiscard]] static datetime::DateTime nowServer();
  [[nodiscard]] ServerTimeCalibrator& serverTime() { return serverTime_; }
  // The application was paused or resumed (the clock recalibrates after a long pause).
  void noteAppPaused() { serverTime_.noteServerTimePaused(); }
  void noteAppResumed() { serverTime_.resumed(); }
  // The signed-in user (an empty record until loaded).
  [[nodiscard]] const std::shared_ptr<UserItem>& currentUser() const { return currentUser_; }
  [[nodiscard]] bool splashFinished() const { return splashFinished_; }
  [[nodiscard]] bool providerDataLoaded() const { return providerDataLoaded_; }
  [[nodiscard]] bool startRouteTaken() const { return startRouteTaken_; }
  // The start-up data load has finished.
  [[nodiscard]] bool startupLoaded() const { return providerDataLoaded_ && warmStartReady_; }
  // Clears the start-navigation mark, so that the next first-screen decision runs again and
  // opens a link captured meanwhile.
  void clearStartNavigationMark() { startRouteTaken_ = false; }
  // The decision of the last first screen, none until one was chosen.
  [[nodiscard]] const std::optional<FirstScreenDecision>& lastFirstScreen() const {
    return lastFirstScreen_;
  }
  [[nodiscard]] int networkChangeCount() const { return networkChangeCount_; }

  // An action of the registration screens that replaces the start route once.
  void setPendingLoginAction(std::function<void()> action) {
    pendingLoginAction_ = std::move(action);
  }
  [[nodiscard]] bool hasPendingLoginAction() const {
    return static_cast<bool>(pendingLoginAction_);
  }
  // Takes the action out, so that it runs once (by the sign-in page or the first screen).
  [[nodiscard]] std::function<void()> takePendingLoginAction() {
    return std::exchange(pendingLoginAction_, {});
  }
  // What the sign-in page's close button runs; none: the page has no close button.
  void setPendingLoginClose(std::function<void()> action) {
    pendingLoginClose_ = std::move(action);
  }
  [[nodiscard]] const std::function<void()>& pendingLoginClose() const {
    return pendingLoginClose_;
  }
  // The e-mail the sign-in page starts with; empty unless a feature set it.
  void setLoginEmailPrefill(QString email) { loginEmailPrefill_ = std::move(email); }
  [[nodiscard]] const QString& loginEmailPrefill() const { return loginEmailPrefill_; }
  // The user-agreement answer as the agreement check received it.
  void setEulaSignatures(std::vector<bool> signatures) { eulaSignatures_ = std::move(signatures); }

  // The start navigation runs again (after the next frame), so that a link captured late
  // is opened.
  void restartFirstScreen();
  // Makes `userId` the current user (an empty record for an empty id) until the next load.
  void selectCurrentUserId(const QString& userId);
  // Signs out (anonymous again) and connects anew.
  [[nodiscard]] QCoro::Task<> signOutAndConnect();
  // Connects anew with the provider's current session (after a social sign-in took its
  // token), which loads the signed-in user.
  [[nodiscard]] QCoro::Task<> connectAgain();

  // Links, payments paid outside, invitations and notification objects.
  [[nodiscard]] DataControllerLinks& links() { return *links_; }
  // A link handed to the running application (the platform's incoming links).
  [[nodiscard]] QCoro::Task<> _handleWarmStartDeepLink(QUrl uri);
  // Resets the selections of the application-wide controllers (the bottom menu's jumps): the
  // live-match mark, then each reset the controllers added, in the order added.
  void resetAll();
  void addSelectionReset(std::function<void()> reset) {
    selectionResets_.push_back(std::move(reset));
  }
  [[nodiscard]] bool liveMatchInProgress() const { return liveMatchInProgress_; }
  void setLiveMatchInProgress(bool live) { liveMatchInProgress_ = live; }

  // The role start route: "/dashboard" when the dashboards are on for the user, else
  // "/match_list".
  [[nodiscard]] QString roleStartRoute() const;

  // Moves the provider to `host` (the host switcher's and the connect recovery's way).
  [[nodiscard]] static QCoro::Task<> _adoptServerHost(
      QString host, std::shared_ptr<zym::ZymDataProvider> provider);

 signals:
  // The first screen was chosen and, when it has a route, opened.
  void firstScreenChosen(const QString& route, int rule);

 protected:
  void onInit() override;
  void onClose() override;

 private:
  [[nodiscard]] std::shared_ptr<zym::ZymAuthController> self();
  [[nodiscard]] QCoro::Task<> bootAttempt();
  [[nodiscard]] QCoro::Task<> registerAndConnect();
  [[nodiscard]] QCoro::Task<> loadOnline();
  [[nodiscard]] QCoro::Task<> _initializeProviderOnce();
  [[nodiscard]] QCoro::Task<> _awaitStartedProviderInit();
  [[nodiscard]] QCoro::Task<bool> _prepareOfflineStart();
  [[nodiscard]] QCoro::Task<bool> _enterOfflineStart();
  [[nodiscard]] QCoro::Task<> _rememberOfflineStart(std::shared_ptr<UserItem> user);
  [[nodiscard]] QCoro::Task<> _goStart(QString route, bool fromOffline);
  void _onStartupNetworkChanged(const QString& type);
  void installRequestObserver();

  std::shared_ptr<BootTrackingProvider> provider_;
  std::shared_ptr<UserItem> currentUser_;
  bool splashFinished_ = false;
  bool providerDataLoaded_ = false;
  bool warmStartReady_ = false;
  bool startRouteTaken_ = false;
  bool offlineScreenWasShown_ = false;
  // The running or finished first-time initialisation of the provider: its error or null.
  std::optional<reactive::Completer<std::exception_ptr>> providerInit_;
  int networkChangeCount_ = 0;
  std::vector<bool> eulaSignatures_;
  std::function<void()> pendingLoginAction_;
  std::function<void()> pendingLoginClose_;
  QString loginEmailPrefill_;
  std::optional<FirstScreenDecision> lastFirstScreen_;
  ServerTimeCalibrator serverTime_;
  std::unique_ptr<DataControllerLinks> links_;
  bool liveMatchInProgress_ = false;
  std::vector<std::function<void()>> selectionResets_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace model
