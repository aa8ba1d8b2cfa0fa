#include "login/social_login_buttons.h"

#include "l10n/app_language.h"
#include "login/available_login_methods.h"
#include "model/data_controller/small_services.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace login {
namespace {

constexpr int kMaxWidth = 220;
constexpr int kHeight = 44;
constexpr int kLogoSize = 20;
constexpr int kSideInset = 5;
constexpr int kLogoGap = 8;

}  // namespace

SocialLoginButton::SocialLoginButton(SocialButtonLook look, QWidget* parent)
    : QAbstractButton(parent), look_(std::move(look)) {
  setText(look_.label);
  setAccessibleName(look_.label);
  setAccessibleDescription(look_.logoLabel);
  setMaximumSize(kMaxWidth, kHeight);
  setMinimumHeight(kHeight);
  setCursor(Qt::PointingHandCursor);
  QFont labelFont = font();
  labelFont.setPixelSize(look_.labelWeight >= 600 ? 14 : 18);
  labelFont.setWeight(static_cast<QFont::Weight>(look_.labelWeight));
  setFont(labelFont);
}

QSize SocialLoginButton::sizeHint() const {
  const int label = QFontMetrics(font()).horizontalAdvance(text());
  return {std::min(kMaxWidth, 2 * kSideInset + kLogoSize + kLogoGap + label + 16), kHeight};
}

void SocialLoginButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor background = look_.background;
  if (!isEnabled())
    background.setAlpha(110);
  else if (isDown())
    background = background.lighter(130);
  QPainterPath surface;
  surface.addRoundedRect(QRectF(rect()), 8, 8);
  painter.fillPath(surface, background);

  const QFontMetrics metrics(font());
  const int available = width() - 2 * kSideInset - kLogoSize - kLogoGap;
  const QString label = metrics.elidedText(text(), Qt::ElideRight, std::max(0, available));
  const int rowWidth = kLogoSize + kLogoGap + metrics.horizontalAdvance(label);
  const int left = std::max(kSideInset, (width() - rowWidth) / 2);
  const QRect logo(left, (height() - kLogoSize) / 2, kLogoSize, kLogoSize);
  // The providers' marks are artwork of their own; until it is added, the initial on a
  // disc in the label's colour.
  painter.setBrush(look_.labelColor);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(logo);
  painter.setPen(background.alpha() == 255 ? background : QColor(Qt::black));
  QFont initialFont = font();
  initialFont.setPixelSize(12);
  initialFont.setBold(true);
  painter.setFont(initialFont);
  painter.drawText(logo, Qt::AlignCenter, look_.logoLabel.left(1));
  painter.setFont(font());
  painter.setPen(look_.labelColor);
  painter.drawText(QRect(logo.right() + 1 + kLogoGap, 0, available, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, label);
}

std::vector<std::shared_ptr<SocialAuthType>> SocialLoginButtons::offeredKinds(
    const std::vector<std::shared_ptr<SocialAuthType>>& kinds,
    const SocialLoginButtonsOptions& options) {
  std::vector<std::shared_ptr<SocialAuthType>> offered;
  for (const auto& kind : kinds) {
    const QString key = kind->key();
    const bool allowed =
        options.isAvailable ? options.isAvailable(key) : AvailableLoginMethods::isAvailable(key);
    if (!allowed) continue;
    if (options.forbiddenSocials && key == QLatin1String("google")) continue;
    offered.push_back(kind);
  }
  return offered;
}

SocialLoginButtons::SocialLoginButtons(std::vector<std::shared_ptr<SocialAuthType>> kinds,
                                       SocialLoginButtonsOptions options, OnChosen onChosen,
                                       QWidget* parent)
    : QWidget(parent), offered_(offeredKinds(kinds, options)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto markAttempt =
      options.markAttempt ? options.markAttempt : [](const std::optional<QString>& method) {
        model::AnalyticsSocialLogin::shared().markAttempt(method);
      };
  for (const auto& kind : offered_) {
    SocialButtonLook look = kind->buttonLook();
    const bool configured = kind->isConfigured();
    if (!configured) {
      look.label = l10n::AppLanguage::current().social_login_not_configured(kind->socialName());
    }
    auto* button = new SocialLoginButton(look, this);
    button->setObjectName(QStringLiteral("social-login-") + kind->key());
    button->setEnabled(configured);
    if (!configured) button->setToolTip(look.label);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    buttons_.push_back(button);
    connect(button, &QAbstractButton::clicked, this, [kind, markAttempt, onChosen] {
      // A kind without a method (Telegram) clears an earlier attempt, so it is not reported.
      markAttempt(kind->analyticsMethod());
      if (onChosen) onChosen(kind);
    });
  }
}

}  // namespace login
