#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace services {

// The language and country that a start link asked for ("lang", "country").
class LinkLanguage final {
 public:
  LinkLanguage() = delete;

  // Restores the remembered values; nothing is remembered yet, so they stay unset.
  [[nodiscard]] static QCoro::Task<> init();
  [[nodiscard]] static QString language();
  [[nodiscard]] static QString country();
};

}  // namespace services
