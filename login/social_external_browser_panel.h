#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace login {

// What the sign-in page's dialog shows for a provider's page: the page opens in the external
// browser (this build has no embedded one), the answer comes back as a link. While the launch
// is pending a progress bar shows; a launch the platform refused shows "Try another login
// method"; the "Enter" button (key "social-external-browser") launches again and is disabled
// while a launch is pending.
class SocialExternalBrowserPanel final : public QWidget {
  Q_OBJECT

 public:
  // Opens an address outside; false when it did not open. Default: openInExternalBrowser.
  using Opener = std::function<bool(const QString& address)>;

  explicit SocialExternalBrowserPanel(QString url, Opener opener = {}, QWidget* parent = nullptr);

  // Launches the page (at once after the first frame; the button does it again).
  void openExternal();
  [[nodiscard]] bool openFailed() const { return openFailed_; }
  [[nodiscard]] QPushButton* enterButton() const { return enter_; }
  [[nodiscard]] QLabel* failureLabel() const { return failure_; }

 private:
  QString url_;
  Opener opener_;
  bool opening_ = false;
  bool openFailed_ = false;
  QLabel* failure_;
  QPushButton* enter_;
  QProgressBar* progress_;
};

}  // namespace login
