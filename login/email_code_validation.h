#pragma once

#include "data_framework/provider/zym_login_response.h"
#include "data_framework/provider/zym_login_type.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace zym {
class ZymDataProvider;
}

namespace login {

// The error code of a code request for an e-mail address of the wrong form.
inline constexpr int kInvalidEmailCode = -3175;

// The trimmed text is not empty and reads as name@domain.tld (no blanks, one at sign, a dot
// in the domain, not ending with a dot).
[[nodiscard]] bool isValidEmailFormat(const QString& text);

// The provider's phoneLoginPassword with the e-mail check of code requests: a code request
// by e-mail for a malformed address is answered at once with kInvalidEmailCode and no
// server call; a valid one is sent trimmed. Password sign-ins and phone requests pass
// unchanged. Failures of the call pass on.
[[nodiscard]] QCoro::Task<zym::ZymLoginResponse> phoneLoginPasswordChecked(
    std::shared_ptr<zym::ZymDataProvider> provider, zym::ZymLoginType kind, QString login,
    QString password);

}  // namespace login
