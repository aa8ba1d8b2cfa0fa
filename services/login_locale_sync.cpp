#include "services/login_locale_sync.h"

#include "data_framework/provider/zym_data_provider.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

#include <exception>

namespace services {

void LoginLocaleSync::remember(const std::shared_ptr<zym::ZymDataProvider>& provider,
                               const QString& code) {
  if (!provider || code.isEmpty()) return;
  provider->setLanguageCode(code);
}

QCoro::Task<> LoginLocaleSync::push(std::shared_ptr<zym::ZymDataProvider> provider, QString code) {
  if (!provider || code.isEmpty()) co_return;
  remember(provider, code);
  std::exception_ptr failure;
  try {
    auto setting = provider->setLocale(code);
    co_await std::move(setting);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    runtime::debugPrint(QStringLiteral("[LoginLocaleSync] SetLocale failed: ") +
                        runtime::exceptionMessage(failure));
  }
}

}  // namespace services
