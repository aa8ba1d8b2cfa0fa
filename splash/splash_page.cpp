#include "splash/splash_page.h"

#include "data_framework/transport/zym_server_params.h"
#include "model/startup/data_controller_handoff.h"
#include "platform/runtime/debug_print.h"
#include "splash/boot_status_panel.h"
#include "splash/boot_texts.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <utility>

namespace splash {
namespace {

// The logo, drawn at its animated scale and opacity; its own size never changes, so the
// entrance repaints without laying the page out again.
class SplashLogo final : public QWidget {
 public:
  explicit SplashLogo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("splash-logo"));
    setMinimumHeight(100);
  }

  void set(double opacity, double scale) {
    opacity_ = opacity;
    scale_ = scale;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(opacity_);
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(std::max(1, static_cast<int>(16.0 * scale_)));
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("ZELVARO"));
  }

 private:
  double opacity_ = 0.0;
  double scale_ = 6.0;
};

}  // namespace

QString splashServerLabel(const QString& serverAddress, const QLocale& locale) {
  if (serverAddress.contains(QStringLiteral("5077"))) {
    return splashText(locale, SplashText::testConnection).toUpper();
  }
  if (serverAddress.contains(QStringLiteral("5094"))) {
    return splashText(locale, SplashText::newServer).toUpper();
  }
  return {};
}

SplashPage::SplashPage(observability::BootStages& stages, QLocale locale, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("splash-page"));
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0x1C, 0x1B, 0x1F));
  colours.setColor(QPalette::WindowText, Qt::white);
  colours.setColor(QPalette::Text, Qt::white);
  setPalette(colours);

  if (model::DataControllerHandoff::opensVideoStreaming()) {
    // A broadcast screen opened by a link has no use for the splash screen.
    runStartHook();
    handOver();
    return;
  }

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  logo_ = new SplashLogo(this);
  layout->addWidget(logo_, 1);

  const QString server = zym::ZymServerOptions::availableServers()->currentServer();
  const QString serverLabel = splashServerLabel(server, locale);
  if (!serverLabel.isEmpty()) {
    auto* label = new QLabel(serverLabel, this);
    label->setObjectName(QStringLiteral("splash-server-label"));
    label->setAlignment(Qt::AlignCenter);
    QPalette labelColours = label->palette();
    labelColours.setColor(QPalette::WindowText, QColor(0x9A, 0x82, 0xDB));
    label->setPalette(labelColours);
    layout->addWidget(label);
    layout->addSpacing(15);
  }

  panel_ = new BootStatusPanel(stages, locale, this);
  auto* panelOpacity = new QGraphicsOpacityEffect(panel_);
  panelOpacity->setOpacity(0.0);
  panel_->setGraphicsEffect(panelOpacity);
  layout->addWidget(panel_);
  auto* fadeIn = new QPropertyAnimation(panelOpacity, "opacity", this);
  fadeIn->setStartValue(0.0);
  fadeIn->setEndValue(1.0);
  fadeIn->setDuration(500);
  fadeIn->setEasingCurve(QEasingCurve::InQuad);
  fadeIn->start();

  animation_ = new QVariantAnimation(this);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  animation_->setDuration(1000);
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { applyProgress(value.toDouble()); });
  connect(animation_, &QVariantAnimation::finished, this, [this] {
    runtime::printWarning(QStringLiteral("Animation Finished"));
    handOver();
  });
  applyProgress(0.0);
  runtime::printWarning(QStringLiteral("Animation Started"));
  animation_->start();
  runStartHook();
}

namespace {

std::function<void()>& startHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void SplashPage::setStartHook(std::function<void()> hook) { startHook() = std::move(hook); }

void SplashPage::runStartHook() {
  auto hook = std::exchange(startHook(), nullptr);
  if (hook) hook();
}

void SplashPage::applyProgress(double progress) {
  // Both logo curves run over the first half of the animation.
  const double half = std::min(1.0, progress * 2.0);
  const double opacity = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(half);
  const double scale = 6.0 - 3.0 * QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(half);
  static_cast<SplashLogo*>(logo_)->set(opacity, scale);
}

void SplashPage::handOver() {
  if (handedOver_) {
    return;
  }
  handedOver_ = true;
  model::DataControllerHandoff::splashAnimationFinished();
  emit handedOver();
}

}  // namespace splash
