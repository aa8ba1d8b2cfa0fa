#include "data_framework/provider/zym_data_provider.h"

#include "platform/credentials/credential_store.h"
#include "platform/http/http_client.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/context_slots.h"
#include "platform/runtime/debug_print.h"

namespace zym {

ZymDataProvider::ZymDataProvider(QString applicationVersion,
                                 std::shared_ptr<ZymServerParams> serverParams,
                                 ZymDataProviderOptions options)
    : applicationVersion_(std::move(applicationVersion)),
      eventOpenLoginPage_(std::move(options.eventOpenLoginPage)),
      serverParams_(serverParams ? std::move(serverParams) : std::make_shared<ZymServerParams>()),
      languageCode_(std::move(options.languageCode)),
      preferences_(std::move(options.preferences)),
      credentials_(std::move(options.credentials)) {}

ZymDataProvider::~ZymDataProvider() = default;

QString ZymDataProvider::paramName() const {
  return applicationName_ + QStringLiteral("_SERVER_URL");
}

QCoro::Task<> ZymDataProvider::loadServerAddress() {
  const QString stored = preferenceStore().getString(paramName()).value_or(QString());
  if (!stored.isEmpty() && serverParams_->contains(stored)) {
    serverParams_->setCurrentServer(stored);
    serverUri_ = stored;
    co_return;
  }
  const QString fallback = serverParams_->currentServer();
  serverUri_ = fallback;
  try {
    preferenceStore().setString(paramName(), fallback);
  } catch (const std::exception& e) {
    // The default is in use either way; the next start falls back to it again.
    runtime::debugPrint(QStringLiteral("[zym_data] cannot store the server address: ") +
                        QString::fromUtf8(e.what()));
  }
}

QCoro::Task<> ZymDataProvider::saveServerAddress(QString address) {
  preferenceStore().setString(paramName(), address);
  co_return;
}

QCoro::Task<> ZymDataProvider::setServerByName(QString groupName) {
  QString address;
  for (const auto& [listed, group] : serverParams_->servers()) {
    if (group == groupName) {
      address = listed;
    }
  }
  try {
    preferenceStore().setString(paramName(), address);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] cannot store the server address: ") +
                        QString::fromUtf8(e.what()));
  }
  co_return;
}

ZymHeaders ZymDataProvider::getAuthorizationHeader() const {
  ZymHeaders headers;
  if (!token_.isEmpty()) {
    headers.emplace_back(QStringLiteral("Authorization"), token_);
  }
  headers.emplace_back(QStringLiteral("X-Zym-Protocol-Version"), QStringLiteral("1"));
  if (!applicationVersion_.isEmpty()) {
    headers.emplace_back(QStringLiteral("X-Zym-App-Version"), applicationVersion_);
  }
  return headers;
}

QString ZymDataProvider::authUrl(const QString& method) const {
  return serverUri_ + QLatin1Char('/') + authorizationApi_ + QLatin1Char('/') + method;
}

namespace {

// The replaceable display and texts of the current data context.
struct ProviderTexts {
  ZymDataProvider::ShowError showError = [](QString text) -> QCoro::Task<> {
    runtime::debugPrint(text);
    co_return;
  };
  QString updateRequired = QStringLiteral("Application update required");
  QString newVersionAvailable =
      QStringLiteral("A newer version is available. It is recommended to update the application");
};

ProviderTexts& providerTexts() { return runtime::ContextSlots::current().get<ProviderTexts>(); }

}  // namespace

ZymDataProvider::ShowError& ZymDataProvider::showError() { return providerTexts().showError; }

QString& ZymDataProvider::textUpdateRequired() { return providerTexts().updateRequired; }

QString& ZymDataProvider::textNewVersionAvailable() { return providerTexts().newVersionAvailable; }

http::HttpClient& ZymDataProvider::httpClient() {
  if (!httpClient_) {
    httpClient_ = std::make_unique<http::HttpClient>();
  }
  return *httpClient_;
}

preferences::PreferenceStore& ZymDataProvider::preferenceStore() {
  if (!preferences_) {
    preferences_ = preferences::PreferenceStore::instance();
  }
  return *preferences_;
}

credentials::CredentialStore& ZymDataProvider::credentialStore() {
  if (!credentials_) {
    credentials_ = credentials::CredentialStore::current();
  }
  return *credentials_;
}

}  // namespace zym
