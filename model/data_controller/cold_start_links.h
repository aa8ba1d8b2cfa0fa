#pragma once

#include "model/data_controller/link_objects.h"
#include "model/data_controller/pending_start_link.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace model {

class LinkPages;
class PaymentReturnBridge;

// The callback data of a social sign-in or an outside platform's authorisation, taken from
// the link's parameters ("state", "code", "deviceId", "loginType"), each bounded.
[[nodiscard]] QMap<QString, QString> socialLoginResponseFrom(
    const QMap<QString, QString>& parameters);

// What the cold-start check reaches of other parts of the application. Every member must be
// set; the central controller wires them.
struct ColdStartLinkServices {
  LinkPages* pages = nullptr;
  PaymentReturnBridge* payments = nullptr;
  LinkObjectLookup lookup;
  // A GUID when the direct link of that name names one object: "<id>.<ServerTypeName>";
  // none when there is no such link.
  std::function<QCoro::Task<std::optional<QString>>(const QString& name)> findDirectLinkByName;
  // The id of the main tournament of a regular tournament that started last, or none.
  std::function<QCoro::Task<std::optional<QString>>(const QString& regularTournamentId)>
      findLatestMainTournamentOfRegular;
  // Whether the social post exists and can be shown.
  std::function<QCoro::Task<bool>(const QString& postId)> socialPostExists;
  // Turns an invitation remembered before an account switch into the pending link.
  std::function<QCoro::Task<bool>()> restorePendingInviteAccount;
  // An access-granting link is being activated by a warm link.
  std::function<bool()> accessLinkInProgress;
  // Opens and activates the access-granting link (the link handler's init and activate).
  std::function<QCoro::Task<>(const QString& linkId)> openAccessLink;
  // Confirms the authorisation of an outside video platform (vkAuth, youtubeAuth).
  std::function<QCoro::Task<>(EDeepLinkMode mode, const QMap<QString, QString>& response)>
      confirmPlatformAuth;
  // The verification step of a social sign-in (vkAuthUser, googleAuthUser); on success the
  // caller also records the sign-in for analytics and reconnects. True on success.
  std::function<QCoro::Task<bool>(EDeepLinkMode mode, const QMap<QString, QString>& response)>
      completeSocialSignIn;
  // Whether a payment document reads paid; throws when it cannot be read.
  std::function<QCoro::Task<bool>(const QString& paymentDocId)> isPaymentDocPaid;
  // The current route, for the debug line.
  std::function<QString()> currentRoute;
};

// Opens what the pending start link names once the user is loaded and the first screen is
// due. True when a page was opened (the caller then opens no start page of its own); false
// when nothing was pending or the object was unavailable. Load errors of the object pass on.
[[nodiscard]] QCoro::Task<bool> checkDeepLink(PendingStartLink& link,
                                              const ColdStartLinkServices& services);

// As checkDeepLink, an error making it a normal start (false), after the debug line and the
// report through `reportError`.
[[nodiscard]] QCoro::Task<bool> checkStartDeepLink(
    PendingStartLink& link, const ColdStartLinkServices& services,
    const std::function<void(std::exception_ptr)>& reportError);

}  // namespace model
