#include "login/social_external_browser_panel.h"

#include "l10n/app_language.h"
#include "login/social_login_provider.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace login {

SocialExternalBrowserPanel::SocialExternalBrowserPanel(QString url, Opener opener, QWidget* parent)
    : QWidget(parent),
      url_(std::move(url)),
      opener_(opener ? std::move(opener) : Opener(&openInExternalBrowser)) {
  const l10n::AppLocalizations& texts = l10n::AppLanguage::current();
  auto* layout = new QVBoxLayout(this);
  layout->setAlignment(Qt::AlignCenter);
  failure_ = new QLabel(texts.social_login_try_another(), this);
  failure_->setAlignment(Qt::AlignCenter);
  failure_->setVisible(false);
  layout->addWidget(failure_);
  enter_ = new QPushButton(texts.social_login_enter(), this);
  enter_->setObjectName(QStringLiteral("social-external-browser"));
  enter_->setFlat(true);
  layout->addWidget(enter_, 0, Qt::AlignCenter);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 0);
  progress_->setVisible(false);
  layout->addWidget(progress_);
  connect(enter_, &QPushButton::clicked, this, &SocialExternalBrowserPanel::openExternal);
  // After the first frame, so the dialog is on screen when the browser takes the focus.
  QTimer::singleShot(0, this, &SocialExternalBrowserPanel::openExternal);
}

void SocialExternalBrowserPanel::openExternal() {
  if (opening_) return;  // a second press while a launch is pending
  opening_ = true;
  enter_->setEnabled(false);
  progress_->setVisible(true);
  bool done = false;
  try {
    done = opener_(url_);
  } catch (...) {
    done = false;
  }
  opening_ = false;
  openFailed_ = !done;
  enter_->setEnabled(true);
  progress_->setVisible(false);
  failure_->setVisible(openFailed_);
}

}  // namespace login
