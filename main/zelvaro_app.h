#pragma once

#include <QCoroTask>
#include <QLocale>
#include <QStringList>
#include <QWidget>

#include <optional>

class QComboBox;

namespace routing {
class Navigator;
}

namespace zelvaro_main {

// The root of the UI. Two modes: the normal application and the local boot smoke test,
// which shows a single minimal page.
//
// The normal root carries the route table with its route guard, the current language (the
// link's, else the user's choice, else the system's) with a language choice that rebuilds
// every open screen, and the theme built from the palette.
class ZelvaroApp final : public QWidget {
  Q_OBJECT

 public:
  explicit ZelvaroApp(bool localBootSmoke, QWidget* parent = nullptr);

  [[nodiscard]] bool localBootSmoke() const { return localBootSmoke_; }

  // Called once after construction, before the root is handed to the engine: starts
  // preparing the embedded web view of social sign-in.
  void initialize();

  // Whether the embedded web view can be used for social sign-in; resumes once known.
  [[nodiscard]] QCoro::Task<bool> socialWebViewReady();

  // The application's current locale (the language of the text catalogue).
  [[nodiscard]] static QLocale defaultLocale();

  // The user's language choice: switches every open screen and remembers it.
  static void chooseLanguage(const QString& code);

  [[nodiscard]] routing::Navigator* navigator() const { return navigator_; }

 signals:
  void socialWebViewKnown(bool ready);

 private:
  [[nodiscard]] QCoro::Task<> prepareSocialWebView();
  [[nodiscard]] QWidget* makeLanguageBar();
  void languageChanged(const QString& code);

  bool localBootSmoke_;
  bool initialized_ = false;
  std::optional<bool> socialWebViewReady_;
  routing::Navigator* navigator_ = nullptr;
  QComboBox* languageChoice_ = nullptr;
};

// The routes that the first-screen rules may choose.
[[nodiscard]] QStringList firstScreenRoutes();

// Restores the start-up language (link, stored choice, system) and makes enumeration names
// follow it.
void restoreStartLanguage();

// Prepares the social sign-in web view; a failure is recorded as a boot step, not an error.
[[nodiscard]] QCoro::Task<bool> initializeOptionalSocialWebView();

}  // namespace zelvaro_main
