#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

namespace zym {
class ZymDataProvider;
}

namespace services {

// Keeps the server answering in the interface language.
class LoginLocaleSync final {
 public:
  LoginLocaleSync() = delete;

  // Sets the language the provider sends at every connect; nothing without a provider or
  // with an empty code.
  static void remember(const std::shared_ptr<zym::ZymDataProvider>& provider, const QString& code);
  // As remember, then tells the server now ("SetLocale"). Never throws: a failure is logged.
  [[nodiscard]] static QCoro::Task<> push(std::shared_ptr<zym::ZymDataProvider> provider,
                                          QString code);
};

}  // namespace services
