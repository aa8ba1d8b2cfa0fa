#include "app_pages/unavailable_page.h"

#include "l10n/app_language.h"
#include "platform/routing/navigator.h"
#include "platform/runtime/fire_and_forget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app_pages {
namespace {

// The navigator that shows `widget`, else the active one.
routing::Navigator* navigatorOf(QWidget* widget) {
  for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
    if (auto* navigator = qobject_cast<routing::Navigator*>(parent)) {
      return navigator;
    }
  }
  return routing::Navigator::active();
}

QCoro::Task<> ignoreResult(QCoro::Task<bool> task) { co_await std::move(task); }

}  // namespace

namespace {

// The theme sizes fonts in pixels, the platform default in points: scale whichever is set.
void scale(QFont& font, double factor) {
  if (font.pixelSize() > 0) {
    font.setPixelSize(qRound(font.pixelSize() * factor));
  } else if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * factor);
  }
}

}  // namespace

UnavailableTexts unavailableTexts() {
  const l10n::AppLocalizations& texts = l10n::AppLanguage::current();
  return {texts.screen_unavailable_title(), texts.screen_unavailable_body(),
          texts.screen_unavailable_back()};
}

UnavailablePage::UnavailablePage(const QString& routeName, QWidget* parent)
    : QWidget(parent), routeName_(routeName) {
  const UnavailableTexts texts = unavailableTexts();
  auto* title = new QLabel(texts.title, this);
  title->setObjectName(QStringLiteral("unavailable-title"));
  QFont titleFont = title->font();
  scale(titleFont, 1.4);
  titleFont.setBold(true);
  title->setFont(titleFont);
  title->setAlignment(Qt::AlignCenter);

  auto* body = new QLabel(texts.body, this);
  body->setObjectName(QStringLiteral("unavailable-body"));
  body->setAlignment(Qt::AlignCenter);
  body->setWordWrap(true);

  auto* route = new QLabel(routeName, this);
  route->setObjectName(QStringLiteral("unavailable-route"));
  QFont routeFont = route->font();
  scale(routeFont, 0.85);
  route->setFont(routeFont);
  route->setAlignment(Qt::AlignCenter);
  route->setForegroundRole(QPalette::PlaceholderText);
  route->setTextInteractionFlags(Qt::TextSelectableByMouse);

  back_ = new QPushButton(texts.back, this);
  back_->setObjectName(QStringLiteral("unavailable-back"));
  connect(back_, &QPushButton::clicked, this, &UnavailablePage::goBack);

  auto* layout = new QVBoxLayout(this);
  layout->addStretch(1);
  layout->addWidget(title);
  layout->addWidget(body);
  layout->addWidget(route);
  layout->addSpacing(16);
  layout->addWidget(back_, 0, Qt::AlignHCenter);
  layout->addStretch(1);
}

void UnavailablePage::goBack() {
  if (routing::Navigator* navigator = navigatorOf(this)) {
    runtime::fireAndForget(ignoreResult(navigator->back()));
  }
}

}  // namespace app_pages
