#pragma once

#include <QCoroTask>
#include <QString>

namespace offline_sync {

// The undelivered outbox of a signed-in account, as an account switch sees it. Changes a user
// entered offline belong to that user: when another account signs in on this device they are
// set aside for the user's next sign-in, never dropped unseen.
class AccountOutbox {
 public:
  virtual ~AccountOutbox();

  // Keeps the user's undelivered changes for that user's next sign-in; throws when they could
  // not be kept (the switch must then not go on).
  virtual QCoro::Task<> keepForNextSignIn(const QString& userId) = 0;
};

}  // namespace offline_sync
