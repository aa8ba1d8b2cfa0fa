#include "main/navigator_link_pages.h"

#include "controls/zym_progress_dialog_helper.h"
#include "data_framework/navigator/zym_navigator.h"
#include "l10n/app_language.h"
#include "platform/routing/dialog_service.h"
#include "platform/routing/navigator.h"
#include "platform/routing/snack_bar_service.h"
#include "platform/runtime/fire_and_forget.h"

#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace zelvaro_main {
namespace {

using namespace std::chrono_literals;

QCoro::Task<> dropResult(QCoro::Task<QVariant> navigation) { co_await std::move(navigation); }

void go(const QString& route, const std::optional<QString>& id = std::nullopt) {
  runtime::fireAndForget(dropResult(zym::ZymNavigator::go(route, id)));
}

void push(const QString& route, const std::optional<QString>& id = std::nullopt) {
  runtime::fireAndForget(dropResult(zym::ZymNavigator::push(route, id)));
}

std::optional<QString> idOrNone(const QString& id) {
  return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

routing::SnackBarService& snackBars() {
  static routing::SnackBarService service;
  return service;
}

QCoro::Task<> showMessage(QString text) {
  // Only over a navigator that is still on screen.
  if (!routing::Navigator::active()) co_return;
  QStringList buttons;
  buttons << l10n::AppLanguage::current().ok();
  auto ask = routing::DialogService().ask(QString(), text, buttons);
  co_await std::move(ask);
}

}  // namespace

QString NavigatorLinkPages::dialogText(model::LinkDialog dialog) {
  const l10n::AppLocalizations& texts = l10n::AppLanguage::current();
  return dialog == model::LinkDialog::unavailableObject ? texts.link_object_unavailable()
                                                        : texts.link_invalid();
}

void NavigatorLinkPages::showMatchListBase() { go(QStringLiteral("/match_list")); }

void NavigatorLinkPages::openItemPage(const model::LinkPageOpen& open) {
  push(open.route, idOrNone(open.id));
}

void NavigatorLinkPages::replaceRoute(const QString& route) { go(route); }

void NavigatorLinkPages::pushRoute(const QString& route, const QString& argument) {
  push(route, idOrNone(argument));
}

void NavigatorLinkPages::showDialog(model::LinkDialog dialog, model::LinkDialogTiming timing) {
  const QString text = dialogText(dialog);
  const auto show = [text] { runtime::fireAndForget(showMessage(text)); };
  switch (timing) {
    case model::LinkDialogTiming::now:
      show();
      break;
    case model::LinkDialogTiming::nextFrame:
      QTimer::singleShot(0, show);
      break;
    case model::LinkDialogTiming::nextFrameDelayed:
      // Over the page the first-screen logic is about to show.
      QTimer::singleShot(300ms, show);
      break;
  }
}

void NavigatorLinkPages::openPlayerProfileAndDiplomaPage(const QString& diplomaId) {
  push(QStringLiteral("/player_profile"));
  push(QStringLiteral("/diploma-list"));
  push(QStringLiteral("/diploma"), idOrNone(diplomaId));
}

void NavigatorLinkPages::openFeedbackForMatch(const QString& matchId) {
  push(QStringLiteral("/feedBack"), idOrNone(matchId));
}

void NavigatorLinkPages::openCompanyList() { go(QStringLiteral("/companys-list")); }

void NavigatorLinkPages::openStreamingScreen(const QString& screenId) {
  go(QStringLiteral("/streaming_service"), idOrNone(screenId));
}

void NavigatorLinkPages::startMatchListTabs() {
  // The match list starts its own tabs when it is built.
}

void NavigatorLinkPages::openPaymentSuccess() { push(QStringLiteral("/payment_successfull")); }

void NavigatorLinkPages::openPaymentFailed(const QString& paymentDocId) {
  go(QStringLiteral("/profile"));
  push(QStringLiteral("/payment_failed"), idOrNone(paymentDocId));
}

void NavigatorLinkPages::showErrorSnackbar() {
  const l10n::AppLocalizations& texts = l10n::AppLanguage::current();
  snackBars().show({texts.error_snack_title(), texts.error_snack_text(), QColor(0xEF, 0x9A, 0x9A),
                    Qt::black, 5s});
}

void NavigatorLinkPages::showSnackbarText(const QString& text) {
  snackBars().show({QString(), text});
}

void NavigatorLinkPages::openNotificationList() { push(QStringLiteral("/notification")); }

void NavigatorLinkPages::openAccessRequestConfirmation(const QString& accessRequestId) {
  push(QStringLiteral("/get_access_confirmation"), idOrNone(accessRequestId));
}

void NavigatorLinkPages::openFitnessTestReminder(const QString& testingTypeId) {
  push(QStringLiteral("/testing"), idOrNone(testingTypeId));
}

void NavigatorLinkPages::showProgress(bool visible) {
  static std::unique_ptr<zym::ZymProgressDialogHelper> progress;
  if (visible) {
    if (!progress) progress = std::make_unique<zym::ZymProgressDialogHelper>(true);
  } else {
    progress.reset();
  }
}

}  // namespace zelvaro_main
