#include "data_framework/provider/zym_data_provider.h"

#include "data_framework/provider/zym_server_address.h"
#include "data_framework/provider/zym_sign_in.h"
#include "data_framework/provider/zym_startup_connect.h"
#include "data_framework/provider/zym_token_store.h"
#include "data_framework/provider/zym_version_check.h"
#include "data_framework/transport/zym_http_calls.h"
#include "platform/runtime/context_slots.h"
#include "platform/runtime/debug_print.h"

// Every operation that completes later holds the provider for as long as it runs: the parts
// it delegates to are owned by the provider and hold no reference of their own.
namespace zym {

ZymDataProvider::ZymDataProvider(QString applicationVersion,
                                 std::shared_ptr<ZymServerParams> serverParams,
                                 ZymDataProviderOptions options)
    : eventOpenLoginPage_(std::move(options.eventOpenLoginPage)),
      languageCode_(std::move(options.languageCode)),
      address_(std::make_unique<ZymServerAddress>(std::move(serverParams), options.preferences)),
      tokens_(std::make_unique<ZymTokenStore>(*address_, std::move(options.preferences),
                                              std::move(options.credentials))),
      calls_(std::make_unique<ZymHttpCalls>(session_, std::move(applicationVersion))),
      signIn_(std::make_unique<ZymSignIn>(*this, *tokens_)),
      versionCheck_(std::make_unique<ZymVersionCheck>(*this)),
      startup_(std::make_unique<ZymStartupConnect>(*this, *calls_)) {}

ZymDataProvider::~ZymDataProvider() = default;

// --- state kept by the parts ---

const QString& ZymDataProvider::serverUri() const { return address_->uri(); }

void ZymDataProvider::setServerUri(QString uri) { address_->setUri(std::move(uri)); }

const QString& ZymDataProvider::applicationName() const { return address_->applicationName(); }

const QString& ZymDataProvider::applicationVersion() const { return calls_->applicationVersion(); }

bool ZymDataProvider::isInitialized() const { return signIn_->isInitialized(); }

const std::shared_ptr<ZymServerParams>& ZymDataProvider::serverParams() const {
  return address_->serverParams();
}

int ZymDataProvider::activeConnects() const { return calls_->activeConnects(); }

const ZymProviderTimings& ZymDataProvider::timings() const { return calls_->timings(); }

void ZymDataProvider::setTimings(const ZymProviderTimings& timings) { calls_->setTimings(timings); }

// --- server address ---

QString ZymDataProvider::paramName() const { return address_->paramName(); }

QCoro::Task<> ZymDataProvider::loadServerAddress() {
  const auto keepAlive = weak_from_this().lock();
  auto loading = address_->load();
  co_await std::move(loading);
}

QCoro::Task<> ZymDataProvider::saveServerAddress(QString address) {
  const auto keepAlive = weak_from_this().lock();
  auto saving = address_->save(std::move(address));
  co_await std::move(saving);
}

QCoro::Task<> ZymDataProvider::setServerByName(QString groupName) {
  const auto keepAlive = weak_from_this().lock();
  auto saving = address_->saveGroup(std::move(groupName));
  co_await std::move(saving);
}

ZymHeaders ZymDataProvider::getAuthorizationHeader() const { return calls_->authorizationHeader(); }

// --- calls ---

QCoro::Task<nlohmann::ordered_json> ZymDataProvider::baseRequest(QString function, QString method,
                                                                 QString url,
                                                                 ZymBaseRequestOptions options) {
  const auto keepAlive = weak_from_this().lock();
  auto call = calls_->baseRequest(std::move(function), std::move(method), std::move(url),
                                  std::move(options));
  nlohmann::ordered_json answer = co_await std::move(call);
  co_return answer;
}

QCoro::Task<nlohmann::ordered_json> ZymDataProvider::baseRequestList(
    QString function, ZymHeaders headers, QString method, nlohmann::ordered_json data, QString url,
    ZymListRequestOptions options) {
  const auto keepAlive = weak_from_this().lock();
  auto call = calls_->baseRequestList(std::move(function), std::move(headers), std::move(method),
                                      std::move(data), std::move(url), std::move(options));
  nlohmann::ordered_json answer = co_await std::move(call);
  co_return answer;
}

bool ZymDataProvider::shouldRetryAuthConnect(const std::exception_ptr& failure) {
  return ZymHttpCalls::shouldRetryAuthConnect(failure);
}

// --- sign-in ---

QCoro::Task<> ZymDataProvider::initialize() {
  const auto keepAlive = weak_from_this().lock();
  auto step = signIn_->initialize();
  co_await std::move(step);
}

QString ZymDataProvider::currentServerTokenKey() const { return tokens_->currentKey(); }

QCoro::Task<> ZymDataProvider::getCurrentServerToken() {
  const auto keepAlive = weak_from_this().lock();
  auto step = signIn_->getCurrentServerToken();
  co_await std::move(step);
}

QCoro::Task<> ZymDataProvider::saveCurrentServerToken() {
  const auto keepAlive = weak_from_this().lock();
  auto step = signIn_->saveCurrentServerToken();
  co_await std::move(step);
}

QCoro::Task<> ZymDataProvider::resetCurrentServerToken() {
  const auto keepAlive = weak_from_this().lock();
  auto step = signIn_->resetCurrentServerToken();
  co_await std::move(step);
}

QCoro::Task<> ZymDataProvider::connect(std::shared_ptr<ZymAuthController> controller) {
  const auto keepAlive = weak_from_this().lock();
  auto sequence = startup_->connect(std::move(controller));
  co_await std::move(sequence);
}

QCoro::Task<> ZymDataProvider::openLoginPage() {
  const auto keepAlive = weak_from_this().lock();
  if (eventOpenLoginPage_) {
    auto opening = eventOpenLoginPage_();
    co_await std::move(opening);
  }
}

QCoro::Task<bool> ZymDataProvider::logout(std::shared_ptr<ZymAuthController> controller) {
  const auto keepAlive = weak_from_this().lock();
  auto step = signIn_->logout(ZymSignIn::retryCallbackOf(controller));
  const bool done = co_await std::move(step);
  co_return done;
}

QCoro::Task<int> ZymDataProvider::setLocale(QString locale) {
  const auto keepAlive = weak_from_this().lock();
  auto step = signIn_->setLocale(std::move(locale));
  const int code = co_await std::move(step);
  co_return code;
}

QCoro::Task<int> ZymDataProvider::checkVersion(ZymOnRetry onRetry) {
  (void)onRetry;  // one attempt: nothing is ever repeated
  const auto keepAlive = weak_from_this().lock();
  auto check = versionCheck_->check();
  const int result = co_await std::move(check);
  co_return result;
}

QCoro::Task<bool> ZymDataProvider::checkToken(ZymOnRetry onRetry) {
  const auto keepAlive = weak_from_this().lock();
  auto step = signIn_->checkToken(std::move(onRetry));
  const bool done = co_await std::move(step);
  co_return done;
}

QCoro::Task<bool> ZymDataProvider::anonymousLogin(ZymOnRetry onRetry) {
  const auto keepAlive = weak_from_this().lock();
  auto step = signIn_->anonymousLogin(std::move(onRetry));
  const bool done = co_await std::move(step);
  co_return done;
}

QCoro::Task<ZymLoginResponse> ZymDataProvider::phoneLogin(QString newPassword, QString phoneNumber,
                                                          QString securityCode) {
  const auto keepAlive = weak_from_this().lock();
  auto step = signIn_->phoneLogin({.newPassword = std::move(newPassword),
                                   .phoneNumber = std::move(phoneNumber),
                                   .securityCode = std::move(securityCode)});
  ZymLoginResponse answer = co_await std::move(step);
  co_return answer;
}

QCoro::Task<ZymLoginResponse> ZymDataProvider::phoneLoginPassword(
    std::optional<ZymLoginType> loginType, QString phoneNumber, QString password) {
  const auto keepAlive = weak_from_this().lock();
  auto step = signIn_->phoneLoginPassword({.loginType = loginType,
                                           .phoneNumber = std::move(phoneNumber),
                                           .password = std::move(password)});
  ZymLoginResponse answer = co_await std::move(step);
  co_return answer;
}

QCoro::Task<ZymLoginResponse> ZymDataProvider::requestSocialMethod(
    QString function, QString methodName, nlohmann::ordered_json parameters) {
  const auto keepAlive = weak_from_this().lock();
  auto step = signIn_->requestSocialMethod({.function = std::move(function),
                                            .methodName = std::move(methodName),
                                            .parameters = std::move(parameters)});
  ZymLoginResponse answer = co_await std::move(step);
  co_return answer;
}

QString ZymDataProvider::authUrl(const QString& method) const {
  return serverUri() + QLatin1Char('/') + authorizationApi_ + QLatin1Char('/') + method;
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

}  // namespace zym
