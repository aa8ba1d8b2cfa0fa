#include "login/available_login_methods.h"

namespace login {

QCoro::Task<> AvailableLoginMethods::loadCached() { co_return; }

QCoro::Task<> AvailableLoginMethods::refresh() { co_return; }

QStringList AvailableLoginMethods::blocked() { return {}; }

}  // namespace login
