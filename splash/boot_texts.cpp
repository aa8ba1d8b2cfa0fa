#include "splash/boot_texts.h"

#include "l10n/app_localizations.h"
#include "l10n/language_code.h"

#include <memory>

namespace splash {
namespace {

using observability::BootFailureKind;
using observability::BootFailureTrigger;
using observability::BootStage;

// The catalogue of the locale's language; English for a language the catalogue lacks.
std::unique_ptr<l10n::AppLocalizations> texts(const QLocale& locale) {
  return l10n::lookupAppLocalizations(l10n::isSupported(locale) ? locale
                                                                : QLocale(QLocale::English));
}

}  // namespace

QString splashText(const QLocale& locale, SplashText text) {
  const auto t = texts(locale);
  switch (text) {
    case SplashText::testConnection:
      return t->splash_test_connection();
    case SplashText::newServer:
      return t->splash_new_server();
    case SplashText::retrying:
      return t->splash_retrying();
    case SplashText::startNotFinished:
      return t->splash_start_not_finished();
    case SplashText::cannotReachServer:
      return t->splash_cannot_reach_server();
    case SplashText::stagePrefix:
      return t->splash_stage_prefix();
    case SplashText::restartRequired:
      return t->splash_restart_required();
    case SplashText::restartHint:
      return t->splash_restart_hint();
    case SplashText::openSavedData:
      return t->splash_open_saved_data();
    case SplashText::diagnostics:
      return t->splash_diagnostics();
    case SplashText::reportNote:
      return t->splash_report_note();
    case SplashText::copy:
      return t->splash_copy();
    case SplashText::share:
      return t->splash_share();
    case SplashText::close:
      return t->splash_close();
    case SplashText::copied:
      return t->splash_copied();
    case SplashText::retry:
      return t->retry();
  }
  return {};
}

QString bootStageLabel(const QLocale& locale, BootStage stage) {
  const auto t = texts(locale);
  switch (stage) {
    case BootStage::preparing:
      return t->boot_stage_preparing();
    case BootStage::permissions:
      return t->boot_stage_permissions();
    case BootStage::connecting:
      return t->boot_stage_connecting();
    case BootStage::authorizing:
      return t->boot_stage_authorizing();
    case BootStage::loadingData:
      return t->boot_stage_loading_data();
  }
  return {};
}

QString bootFailureReason(const QLocale& locale, const observability::BootFailure& failure) {
  const auto t = texts(locale);
  switch (failure.kind) {
    case BootFailureKind::dns:
      return t->boot_failure_dns();
    case BootFailureKind::tls:
      return t->boot_failure_tls();
    case BootFailureKind::networkTimeout:
      return t->boot_failure_network_timeout();
    case BootFailureKind::connection:
      return t->boot_failure_connection();
    case BootFailureKind::http:
      return t->boot_failure_http();
    case BootFailureKind::auth:
      return t->boot_failure_auth();
    case BootFailureKind::local:
      return t->boot_failure_local();
    case BootFailureKind::unknown:
      break;
  }
  return failure.trigger == BootFailureTrigger::timeout ? t->boot_failure_stage_timeout()
                                                        : t->boot_failure_unknown();
}

QString autoRetryCountdown(const QLocale& locale, qint64 seconds) {
  return texts(locale)->splash_auto_retry_countdown(static_cast<int>(seconds));
}

}  // namespace splash
