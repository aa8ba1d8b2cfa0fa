#include "sync/outbox/account_outbox.h"

namespace offline_sync {

AccountOutbox::~AccountOutbox() = default;

}  // namespace offline_sync
