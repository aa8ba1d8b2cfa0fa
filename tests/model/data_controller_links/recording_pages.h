#pragma once

#include "model/data_controller/link_pages.h"

#include <QStringList>

namespace linkstest {

// The screens' side of link handling, written down as lines in the order asked.
class RecordingPages final : public model::LinkPages {
 public:
  QStringList events;

  void showMatchListBase() override { events << QStringLiteral("matchListBase"); }
  void openItemPage(const model::LinkPageOpen& open) override {
    QString line = QStringLiteral("open %1 %2 %3").arg(open.route, open.typeName, open.id);
    if (open.makeCurrent) line += QStringLiteral(" current");
    if (open.hideBackButton) line += QStringLiteral(" noBack");
    if (open.referenceList) line += QStringLiteral(" refs=") + open.referenceList->join(',');
    events << line;
  }
  void replaceRoute(const QString& route) override { events << QStringLiteral("replace ") + route; }
  void pushRoute(const QString& route, const QString& argument) override {
    events << (argument.isEmpty() ? QStringLiteral("push ") + route
                                  : QStringLiteral("push %1 %2").arg(route, argument));
  }
  void showDialog(model::LinkDialog dialog, model::LinkDialogTiming timing) override {
    static const char* timings[] = {"now", "nextFrame", "nextFrameDelayed"};
    events << QStringLiteral("dialog %1 %2")
                  .arg(dialog == model::LinkDialog::unavailableObject
                           ? QStringLiteral("unavailable")
                           : QStringLiteral("invalid"),
                       QString::fromLatin1(timings[static_cast<int>(timing)]));
  }
  void openPlayerProfileAndDiplomaPage(const QString& id) override {
    events << QStringLiteral("diploma ") + id;
  }
  void openFeedbackForMatch(const QString& id) override {
    events << QStringLiteral("feedback ") + id;
  }
  void openCompanyList() override { events << QStringLiteral("companyList"); }
  void openStreamingScreen(const QString& id) override {
    events << QStringLiteral("streaming ") + id;
  }
  void startMatchListTabs() override { events << QStringLiteral("matchListTabs"); }
  void openPaymentSuccess() override { events << QStringLiteral("paymentSuccess"); }
  void openPaymentFailed(const QString& id) override {
    events << QStringLiteral("paymentFailed ") + id;
  }
  void showErrorSnackbar() override { events << QStringLiteral("errorSnackbar"); }
  void showSnackbarText(const QString& text) override {
    events << QStringLiteral("snackbar ") + text;
  }
  void openNotificationList() override { events << QStringLiteral("notificationList"); }
  void openAccessRequestConfirmation(const QString& id) override {
    events << QStringLiteral("accessRequest ") + id;
  }
  void openFitnessTestReminder(const QString& id) override {
    events << QStringLiteral("testing ") + id;
  }
  void showProgress(bool visible) override {
    if (visible) ++progressShown;
  }
  int progressShown = 0;
};

}  // namespace linkstest
