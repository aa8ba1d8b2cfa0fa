// Record members of payment rules.

#include "model/payment_doc.h"

namespace model {

QString PaymentDoc::getCurrencySymbolByCode(const QString& code) {
  if (code == QStringLiteral("INR")) return QStringLiteral("₹");
  if (code == QStringLiteral("RUB")) return QStringLiteral("₽");
  if (code == QStringLiteral("USD")) return QStringLiteral("$");
  if (code == QStringLiteral("EUR")) return QStringLiteral("€");
  return code;
}

}  // namespace model
