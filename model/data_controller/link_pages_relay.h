#pragma once

#include "model/data_controller/link_pages.h"

namespace model {

// The central controller's link pages: forwards to the screens' implementation once the
// application root has installed one. Before that (and in a run without screens) a request
// is written to the debug output and dropped, since nothing could show it.
class LinkPagesRelay final : public LinkPages {
 public:
  void setTarget(LinkPages* target) { target_ = target; }
  [[nodiscard]] LinkPages* target() const { return target_ ? target_ : applicationPages(); }

  // The screens of the application, for every relay without a target of its own; the
  // application root installs them once (none: requests are logged and dropped).
  static void setApplicationPages(LinkPages* pages);
  [[nodiscard]] static LinkPages* applicationPages();

  void showMatchListBase() override;
  void openItemPage(const LinkPageOpen& open) override;
  void replaceRoute(const QString& route) override;
  void pushRoute(const QString& route, const QString& argument = {}) override;
  void showDialog(LinkDialog dialog, LinkDialogTiming timing) override;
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

 private:
  [[nodiscard]] LinkPages* live(const char* request) const;

  LinkPages* target_ = nullptr;
};

}  // namespace model
