#pragma once

#include "data_framework/records/zym_data_item.h"

#include <QString>

#include <memory>
#include <vector>

namespace model {
class AccessRequest;
}

// Who may ask for rights on an object, and who may grant them.
namespace access_request_policy {

// Whether the current user may send an access request for the object. Anything but a
// tournament or a match: always. A tournament or a match: only a signed-in administrator or
// an enabled staff member of the tournament's organiser (a child tournament without its own
// organiser uses its main event's); the match's tournament, the organiser and its staff
// table must already be loaded, nothing is loaded here.
[[nodiscard]] bool canRequestAccess(const zym::ZymDataItem& object);

// Why requesting is not possible, in the application's language.
[[nodiscard]] QString accessRequestRefusalText(const zym::ZymDataItem& object);

// Whether the current user may grant rights on the object: he owns it, or holds the write
// right. Nobody signed in owns nothing.
[[nodiscard]] bool canGrantAccessToObject(const QString& currentUserId, bool hasWriteRight,
                                          const QString& ownerUserId);

// Whether the cached rights give the current user the write right on the object.
[[nodiscard]] bool objectHasWriteRight(const zym::ZymDataItem& object);

// Whether the request is this user's undecided "add" request for rights on this object.
[[nodiscard]] bool accessRequestStillWaiting(const model::AccessRequest& request,
                                             const QString& objectId, const QString& userId);

// The first request of the list that still waits, or null.
[[nodiscard]] std::shared_ptr<model::AccessRequest> pickWaitingAccessRequest(
    const std::vector<std::shared_ptr<model::AccessRequest>>& requests, const QString& objectId,
    const QString& userId);

}  // namespace access_request_policy
