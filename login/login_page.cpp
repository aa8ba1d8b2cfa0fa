#include "login/login_page.h"

#include "controls/control_options.h"
#include "data_framework/navigator/zym_navigator.h"
#include "data_framework/provider/zym_data_provider.h"
#include "l10n/app_language.h"
#include "l10n/language_code.h"
#include "login/login_widget_new.h"
#include "model/data_controller/data_controller.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/navigator.h"
#include "platform/runtime/fire_and_forget.h"
#include "services/login_locale_sync.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace login {
namespace {

model::DataController* dataController() {
  return reactive::ControllerRegistry::instance().find<model::DataController>();
}

// The application's mark above the card.
class LoginLogo final : public QWidget {
 public:
  explicit LoginLogo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loginLogo"));
    setMinimumHeight(60);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(32);
    painter.setFont(font);
    painter.setPen(zym::ControlOptions::instance().colorText);
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("ZELVARO"));
  }
};

}  // namespace

ZymLoginPageNew::ZymLoginPageNew(std::shared_ptr<zym::ZymDataProvider> provider,
                                 ParamsFunction params, QString initialEmail, QWidget* parent)
    : QWidget(parent),
      provider_(std::move(provider)),
      params_(std::move(params)),
      initialEmail_(std::move(initialEmail)) {
  setObjectName(QStringLiteral("loginPage"));
}

void ZymLoginPageNew::build(QWidget* logo) {
  QColor background = zym::ControlOptions::instance().colorMainBack;
  background.setAlpha(25);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, background);
  setPalette(colours);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* content = new QWidget();
  auto* column = new QVBoxLayout(content);
  column->setAlignment(Qt::AlignHCenter);
  if (logo) {
    column->addSpacing(100);
    logo->setParent(content);
    column->addWidget(logo);
    column->addSpacing(15);
  }
  LoginFormState::Services services = LoginWidgetNew::providerServices(provider_, params_);
  services.goHome = [] {
    // The application starts again for the new user: the central controller connects with
    // the new session and loads its user, then the start rules choose the first screen.
    if (auto* controller = reactive::ControllerRegistry::instance().find<model::DataController>()) {
      runtime::fireAndForget(controller->connectAgain());
    }
    runtime::fireAndForget([]() -> QCoro::Task<> {
      auto replace = zym::ZymNavigator::instance().offAndToPage(QStringLiteral("/"));
      co_await std::move(replace);
    }());
  };
  form_ = new LoginWidgetNew(std::move(services), initialEmail_, getRememberMeCheckbox(), content);
  column->addWidget(form_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  scroll->setWidget(content);
}

QCheckBox* ZymLoginPageNew::getRememberMeCheckbox() {
  const auto params = params_ ? params_() : nullptr;
  auto* box = new QCheckBox(params ? params->rememberMeText : LoginParams().rememberMeText);
  box->setObjectName(QStringLiteral("zymLogin.rememberMe"));
  box->setMinimumHeight(44);
  box->setChecked(provider_ && provider_->saveToken());
  std::weak_ptr<zym::ZymDataProvider> weak = provider_;
  connect(box, &QCheckBox::toggled, box, [weak](bool remember) {
    if (auto provider = weak.lock()) {
      provider->setSaveToken(remember);
    }
  });
  return box;
}

void ZymLoginPageNew::setSocialRow(QWidget* row) {
  if (form_) {
    form_->setSocialRow(row);
  }
}

LoginPage::LoginPage(std::shared_ptr<zym::ZymDataProvider> provider, QWidget* parent)
    : ZymLoginPageNew(std::move(provider), &LoginPage::getWidgetParams,
                      dataController() ? dataController()->loginEmailPrefill() : QString(),
                      parent) {
  build(getLogo());
}

std::shared_ptr<const ZymLoginParams> LoginPage::getWidgetParams() {
  return std::make_shared<const LoginParams>();
}

QWidget* LoginPage::getLogo() { return new LoginLogo(this); }

void LoginPageBinding::dependencies(reactive::ControllerRegistry& registry, const routing::Route&) {
  auto* controller = registry.find<model::DataController>();
  if (!controller) {
    return;
  }
  const QString code = l10n::languageCode(QLocale(l10n::AppLanguage::language().value()));
  runtime::fireAndForget(services::LoginLocaleSync::push(controller->bootProvider(), code));
}

}  // namespace login
