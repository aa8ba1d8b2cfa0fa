#pragma once

#include "model/generated/payment_doc_generated.h"

#include <QString>

namespace model {

class PaymentDoc : public PaymentDocGenerated {
 public:
  // ---- Payment rules ----
  // "₹", "₽", "$" or "€" for INR, RUB, USD and EUR (exactly so, upper case); any other code
  // unchanged.
  [[nodiscard]] static QString getCurrencySymbolByCode(const QString& code);
};

}  // namespace model
