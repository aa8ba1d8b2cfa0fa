#pragma once

#include <QString>

namespace zym {

// The sign-in that calls are made for: a 401 answer only ends the session it belongs to.
struct ZymSession final {
  // Empty: there is none.
  QString token;
  // No user is signed in (the token, if any, is an anonymous one).
  bool isAnonymous = true;
};

}  // namespace zym
