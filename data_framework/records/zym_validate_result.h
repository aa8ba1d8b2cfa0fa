#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace zym {

// The outcome of required-field validation: valid until a message is added.
class ZymValidateResult final {
 public:
  [[nodiscard]] bool isValid() const { return isValid_; }
  void setValid(bool valid) { isValid_ = valid; }

  // Messages by field name, in the order they were added; a second message for the same
  // field replaces the first and keeps its place.
  void addMessage(const QString& field, const QString& message);
  [[nodiscard]] const std::vector<std::pair<QString, QString>>& messages() const {
    return messages_;
  }
  [[nodiscard]] QString message(const QString& field) const;

  [[nodiscard]] const QString& errorMessage() const { return errorMessage_; }
  void setErrorMessage(const QString& text) { errorMessage_ = text; }

  // "Обнаружены следующие ошибки:" and each message on its own line.
  [[nodiscard]] QString errorMessageWithFields() const;

 private:
  bool isValid_ = true;
  std::vector<std::pair<QString, QString>> messages_;
  QString errorMessage_;
};

}  // namespace zym
