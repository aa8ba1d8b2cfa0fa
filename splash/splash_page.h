#pragma once

#include "observability/boot_stages.h"

#include <QLocale>
#include <QWidget>

#include <functional>

class QLabel;
class QVariantAnimation;

namespace splash {

class BootStatusPanel;

// The first screen: the logo with a one-second entrance (fading in and shrinking from 6 to
// 3 times its size over the first half) and the boot status panel under it. When the
// entrance ends it hands over to the central data controller, which opens the first real
// screen. Opened by a broadcast-screen link it shows nothing and hands over at once.
class SplashPage final : public QWidget {
  Q_OBJECT

 public:
  explicit SplashPage(observability::BootStages& stages, QLocale locale = QLocale(),
                      QWidget* parent = nullptr);

  // The entrance animation (null when the page hands over at once).
  [[nodiscard]] QVariantAnimation* animation() const { return animation_; }
  [[nodiscard]] BootStatusPanel* statusPanel() const { return panel_; }

  // Called once, by the first splash page, when it starts its entrance (or hands over at once);
  // the entry point uses it to release the first frame. Replaces any hook not yet called.
  static void setStartHook(std::function<void()> hook);

 signals:
  void handedOver();

 private:
  void applyProgress(double progress);
  void handOver();
  static void runStartHook();

  QVariantAnimation* animation_ = nullptr;
  QWidget* logo_ = nullptr;
  BootStatusPanel* panel_ = nullptr;
  bool handedOver_ = false;
};

// The server label under the logo: the test-connection text when the current server address
// names port 5077, the new-server text for 5094, none otherwise (upper case).
[[nodiscard]] QString splashServerLabel(const QString& serverAddress, const QLocale& locale);

}  // namespace splash
