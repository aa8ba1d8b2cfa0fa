#pragma once

#include "model/generated/access_request_generated.h"
#include "model/obj_rights_table.h"

#include <memory>
#include <vector>

namespace model {

class UserItem;

// A request for rights on an object, answered by the object's owner ("user" side) and an
// administrator.
class AccessRequest : public AccessRequestGenerated {
 public:
  // ---- access requests ----
  // Both the administrator and the user said yes.
  [[nodiscard]] bool isGranted() const;
  // The administrator or the user said no.
  [[nodiscard]] bool isRejected() const;
  // A player-link request nobody has vouched for yet: the accessed player card is loaded,
  // the administrator has not answered and no granting user is chosen.
  [[nodiscard]] bool waitsForVouch() const;
  // The rights the request gives on its object, one entry per row of "rights" (read when
  // there are none). A removal request grants none of them.
  [[nodiscard]] ObjRightsTable givingRights() const;

  // The users to whom the sharing flow sends one request each; never stored.
  std::vector<std::shared_ptr<UserItem>> usersList;
};

}  // namespace model
