#pragma once

#include "model/generated/user_item_generated.h"

#include <QString>
#include <QStringList>

namespace model {

class UserItem : public UserItemGenerated {
 public:
  // ---- Small model helpers ----
  // Last, first and middle name, normalised and joined.
  [[nodiscard]] QString fullName() const;
  // The full name, else the nickname, else the e-mail.
  [[nodiscard]] QString userName() const;
  [[nodiscard]] QString toString() const override { return userName(); }
  // Region code, a blank, the phone (joined also when a part is empty).
  [[nodiscard]] QString phoneNumber() const;
  void normalizeNameParts();
  // The body sent to the server carries the names normalised.
  [[nodiscard]] nlohmann::ordered_json toJson(const QStringList& excludeFields = {}) const override;
};

}  // namespace model
