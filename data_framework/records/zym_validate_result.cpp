#include "data_framework/records/zym_validate_result.h"

namespace zym {

void ZymValidateResult::addMessage(const QString& field, const QString& message) {
  for (auto& entry : messages_) {
    if (entry.first == field) {
      entry.second = message;
      return;
    }
  }
  messages_.emplace_back(field, message);
}

QString ZymValidateResult::message(const QString& field) const {
  for (const auto& entry : messages_) {
    if (entry.first == field) return entry.second;
  }
  return {};
}

QString ZymValidateResult::errorMessageWithFields() const {
  QString text = QStringLiteral("Обнаружены следующие ошибки:");
  for (const auto& entry : messages_) text += QLatin1Char('\n') + entry.second;
  return text;
}

}  // namespace zym
