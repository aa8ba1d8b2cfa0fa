#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace model {

// One object page to open: the page's controller opens a new record of `typeName` with this
// id on the route (its itemPageOpen), re-reading the record.
struct LinkPageOpen final {
  QString route;
  QString typeName;
  QString id;
  bool needRefreshSelectedItem = true;
  std::optional<QStringList> referenceList;
  // The opened record becomes the controller's current item first (a main tournament).
  bool makeCurrent = false;
  // The page hides its back button (an organiser page opened by a link).
  bool hideBackButton = false;
  [[nodiscard]] bool operator==(const LinkPageOpen&) const = default;
};

// Which of the two link dialogs: both are the simple message dialog.
enum class LinkDialog { unavailableObject, invalidLink };

// When a link dialog appears: at once in the current context, after the next frame, or after
// the next frame and 300 ms (over the page the first-screen logic is about to show). None
// of them is shown without a navigation context that is still mounted.
enum class LinkDialogTiming { now, nextFrame, nextFrameDelayed };

// What link, payment and notification handling asks of the screens and their controllers.
// The application's page controllers implement it; handling only decides what to open.
class LinkPages {
 public:
  virtual ~LinkPages() = default;

  // The match list laid under an object page: the match controller shows an empty success
  // state, starts its tabs and "/match_list" replaces the current route.
  virtual void showMatchListBase() = 0;
  virtual void openItemPage(const LinkPageOpen& open) = 0;
  virtual void replaceRoute(const QString& route) = 0;
  // Puts the route over the current one, with an optional argument (an id).
  virtual void pushRoute(const QString& route, const QString& argument = {}) = 0;
  virtual void showDialog(LinkDialog dialog, LinkDialogTiming timing) = 0;

  // A certificate: the player's profile, the certificate list and the certificate.
  virtual void openPlayerProfileAndDiplomaPage(const QString& diplomaId) = 0;
  // A new support request about the match.
  virtual void openFeedbackForMatch(const QString& matchId) = 0;
  // The organiser list, refreshed.
  virtual void openCompanyList() = 0;
  // This instance becomes the broadcast screen with that code.
  virtual void openStreamingScreen(const QString& screenId) = 0;
  // The match list's tabs start loading (after a payment result page).
  virtual void startMatchListTabs() = 0;

  // The payment result flow: the success page; or "/profile" as the only route with
  // "/payment_failed" over it, its argument the payment document id.
  virtual void openPaymentSuccess() = 0;
  virtual void openPaymentFailed(const QString& paymentDocId) = 0;

  // The snack bar "ERROR" / "An error occurred. Please try again." (5 s, light red).
  virtual void showErrorSnackbar() = 0;
  // A notice over the notification list, then the list itself.
  virtual void showSnackbarText(const QString& text) = 0;
  virtual void openNotificationList() = 0;
  // The confirmation sheet of an access request.
  virtual void openAccessRequestConfirmation(const QString& accessRequestId) = 0;
  // The fitness tests of a reminder: filtered by its test type, on "/testing".
  virtual void openFitnessTestReminder(const QString& testingTypeId) = 0;
  // A modal progress dialog with empty text while a notification object loads.
  virtual void showProgress(bool visible) = 0;
};

}  // namespace model
