#pragma once

#include "model/data_controller/link_pages.h"

namespace zelvaro_main {

// What link, payment and notification handling asks of the screens, on the application's
// navigator: every page is reached by its route, so a screen that a later version adds is
// opened the same way.
class NavigatorLinkPages final : public model::LinkPages {
 public:
  void showMatchListBase() override;
  void openItemPage(const model::LinkPageOpen& open) override;
  void replaceRoute(const QString& route) override;
  void pushRoute(const QString& route, const QString& argument = {}) override;
  void showDialog(model::LinkDialog dialog, model::LinkDialogTiming timing) override;
  void openPlayerProfileAndDiplomaPage(const QString& diplomaId) override;
  void openFeedbackForMatch(const QString& matchId) override;
  void openCompanyList() override;
  void openStreamingScreen(const QString& screenId) override;
  void startMatchListTabs() override;
  void openPaymentSuccess() override;
  void openPaymentFailed(const QString& paymentDocId) override;
  void showErrorSnackbar() override;
  void showSnackbarText(const QString& text) override;
  void openNotificationList() override;
  void openAccessRequestConfirmation(const QString& accessRequestId) override;
  void openFitnessTestReminder(const QString& testingTypeId) override;
  void showProgress(bool visible) override;

  // The texts of the two link dialogs.
  [[nodiscard]] static QString dialogText(model::LinkDialog dialog);
};

}  // namespace zelvaro_main
