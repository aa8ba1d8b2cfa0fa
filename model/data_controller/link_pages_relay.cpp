#include "model/data_controller/link_pages_relay.h"

#include "platform/runtime/debug_print.h"

namespace model {

namespace {
LinkPages*& applicationPagesSlot() {
  static LinkPages* pages = nullptr;
  return pages;
}
}  // namespace

void LinkPagesRelay::setApplicationPages(LinkPages* pages) { applicationPagesSlot() = pages; }

LinkPages* LinkPagesRelay::applicationPages() { return applicationPagesSlot(); }

LinkPages* LinkPagesRelay::live(const char* request) const {
  LinkPages* pages = target();
  if (!pages) {
    runtime::debugPrint(
        QStringLiteral("[DataController] no screens yet; dropped: %1").arg(QLatin1String(request)));
  }
  return pages;
}

void LinkPagesRelay::showMatchListBase() {
  if (LinkPages* pages = live("showMatchListBase")) pages->showMatchListBase();
}

void LinkPagesRelay::openItemPage(const LinkPageOpen& open) {
  if (LinkPages* pages = live("openItemPage")) pages->openItemPage(open);
}

void LinkPagesRelay::replaceRoute(const QString& route) {
  if (LinkPages* pages = live("replaceRoute")) pages->replaceRoute(route);
}

void LinkPagesRelay::pushRoute(const QString& route, const QString& argument) {
  if (LinkPages* pages = live("pushRoute")) pages->pushRoute(route, argument);
}

void LinkPagesRelay::showDialog(LinkDialog dialog, LinkDialogTiming timing) {
  if (LinkPages* pages = live("showDialog")) pages->showDialog(dialog, timing);
}

void LinkPagesRelay::openPlayerProfileAndDiplomaPage(const QString& diplomaId) {
  if (LinkPages* pages = live("openPlayerProfileAndDiplomaPage"))
    pages->openPlayerProfileAndDiplomaPage(diplomaId);
}

void LinkPagesRelay::openFeedbackForMatch(const QString& matchId) {
  if (LinkPages* pages = live("openFeedbackForMatch")) pages->openFeedbackForMatch(matchId);
}

void LinkPagesRelay::openCompanyList() {
  if (LinkPages* pages = live("openCompanyList")) pages->openCompanyList();
}

void LinkPagesRelay::openStreamingScreen(const QString& screenId) {
  if (LinkPages* pages = live("openStreamingScreen")) pages->openStreamingScreen(screenId);
}

void LinkPagesRelay::startMatchListTabs() {
  if (LinkPages* pages = live("startMatchListTabs")) pages->startMatchListTabs();
}

void LinkPagesRelay::openPaymentSuccess() {
  if (LinkPages* pages = live("openPaymentSuccess")) pages->openPaymentSuccess();
}

void LinkPagesRelay::openPaymentFailed(const QString& paymentDocId) {
  if (LinkPages* pages = live("openPaymentFailed")) pages->openPaymentFailed(paymentDocId);
}

void LinkPagesRelay::showErrorSnackbar() {
  if (LinkPages* pages = live("showErrorSnackbar")) pages->showErrorSnackbar();
}

void LinkPagesRelay::showSnackbarText(const QString& text) {
  if (LinkPages* pages = live("showSnackbarText")) pages->showSnackbarText(text);
}

void LinkPagesRelay::openNotificationList() {
  if (LinkPages* pages = live("openNotificationList")) pages->openNotificationList();
}

void LinkPagesRelay::openAccessRequestConfirmation(const QString& accessRequestId) {
  if (LinkPages* pages = live("openAccessRequestConfirmation"))
    pages->openAccessRequestConfirmation(accessRequestId);
}

void LinkPagesRelay::openFitnessTestReminder(const QString& testingTypeId) {
  if (LinkPages* pages = live("openFitnessTestReminder"))
    pages->openFitnessTestReminder(testingTypeId);
}

void LinkPagesRelay::showProgress(bool visible) {
  if (LinkPages* pages = live("showProgress")) pages->showProgress(visible);
}

}  // namespace model
