#include "main/zelvaro_app.h"

#include "login/social_login_web_view.h"
#include "main/start_page.h"
#include "observability/boot_telemetry.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"

#include <QCoroSignal>
#include <QPointer>
#include <QVBoxLayout>

namespace zelvaro_main {
namespace {

QLocale& currentLocale() {
  static QLocale locale(QLocale::English);
  return locale;
}

void recordWebViewUnavailable(const std::exception_ptr& error, const QString& stage) {
  observability::BootTelemetry::step(
      QStringLiteral("social WebView unavailable; external browser fallback"),
      {{QStringLiteral("errorType"), runtime::exceptionTypeName(error)},
       {QStringLiteral("stage"), stage.isEmpty() ? QStringLiteral("unknown") : stage}});
}

}  // namespace

[[nodiscard]] QCoro::Task<bool> initializeOptionalSocialWebView() {
  try {
    co_return co_await login::ZymSocialLoginWidget::init(recordWebViewUnavailable);
  } catch (...) {
    recordWebViewUnavailable(std::current_exception(), QStringLiteral("initializer"));
    co_return false;
  }
}

ZelvaroApp::ZelvaroApp(bool localBootSmoke, QWidget* parent)
    : QWidget(parent), localBootSmoke_(localBootSmoke) {
  setWindowTitle(QStringLiteral("ZELVARO"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Until the route table is in place, both modes show the start page.
  layout->addWidget(new StartPage(this));
}

void ZelvaroApp::initialize() {
  if (initialized_) {
    return;
  }
  initialized_ = true;
  currentLocale() = QLocale(QLocale::English);
  runtime::fireAndForget(prepareSocialWebView());
}

QCoro::Task<> ZelvaroApp::prepareSocialWebView() {
  QPointer<ZelvaroApp> self(this);
  const bool ready = co_await initializeOptionalSocialWebView();
  if (!self) {
    co_return;
  }
  socialWebViewReady_ = ready;
  emit socialWebViewKnown(ready);
}

QCoro::Task<bool> ZelvaroApp::socialWebViewReady() {
  if (socialWebViewReady_) {
    co_return *socialWebViewReady_;
  }
  co_return co_await qCoro(this, &ZelvaroApp::socialWebViewKnown);
}

QLocale ZelvaroApp::defaultLocale() { return currentLocale(); }

}  // namespace zelvaro_main
