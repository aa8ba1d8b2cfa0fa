#pragma once

#include <QCoroTask>
#include <QLocale>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace zelvaro_main {

// The root of the UI. Two modes: the normal application and the local boot smoke test,
// which shows a single minimal page.
class ZelvaroApp final : public QWidget {
  Q_OBJECT

 public:
  explicit ZelvaroApp(bool localBootSmoke, QWidget* parent = nullptr);

  [[nodiscard]] bool localBootSmoke() const { return localBootSmoke_; }

  // Called once after construction, before the root is handed to the engine: fixes the
  // start-up language and starts preparing the embedded web view of social sign-in.
  void initialize();

  // Whether the embedded web view can be used for social sign-in; resumes once known.
  [[nodiscard]] QCoro::Task<bool> socialWebViewReady();

  // The application's current locale; English until initialize.
  [[nodiscard]] static QLocale defaultLocale();

 signals:
  void socialWebViewKnown(bool ready);

 private:
  [[nodiscard]] QCoro::Task<> prepareSocialWebView();

  bool localBootSmoke_;
  bool initialized_ = false;
  std::optional<bool> socialWebViewReady_;
};

// The routes that the first-screen rules may choose.
[[nodiscard]] QStringList firstScreenRoutes();

// Prepares the social sign-in web view; a failure is recorded as a boot step, not an error.
[[nodiscard]] QCoro::Task<bool> initializeOptionalSocialWebView();

}  // namespace zelvaro_main
