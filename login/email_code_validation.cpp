#include "login/email_code_validation.h"

#include "data_framework/provider/zym_data_provider.h"

#include <QRegularExpression>

namespace login {

bool isValidEmailFormat(const QString& text) {
  static const QRegularExpression kEmail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s.]+$"));
  const QString trimmed = text.trimmed();
  return !trimmed.isEmpty() && kEmail.match(trimmed).hasMatch();
}

QCoro::Task<zym::ZymLoginResponse> phoneLoginPasswordChecked(
    std::shared_ptr<zym::ZymDataProvider> provider, zym::ZymLoginType kind, QString login,
    QString password) {
  if (kind == zym::ZymLoginType::email && password.isEmpty()) {
    if (!isValidEmailFormat(login)) {
      co_return zym::ZymLoginResponse::failure(QString(), kInvalidEmailCode);
    }
    login = login.trimmed();
  }
  auto call = provider->phoneLoginPassword(kind, std::move(login), std::move(password));
  co_return co_await std::move(call);
}

}  // namespace login
