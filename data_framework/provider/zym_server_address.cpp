#include "data_framework/provider/zym_server_address.h"

#include "data_framework/transport/zym_server_params.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"

namespace zym {

ZymServerAddress::ZymServerAddress(std::shared_ptr<ZymServerParams> serverParams,
                                   std::shared_ptr<preferences::PreferenceStore> preferences)
    : serverParams_(serverParams ? std::move(serverParams) : std::make_shared<ZymServerParams>()),
      preferences_(std::move(preferences)) {}

ZymServerAddress::~ZymServerAddress() = default;

QString ZymServerAddress::paramName() const {
  return applicationName_ + QStringLiteral("_SERVER_URL");
}

QString ZymServerAddress::currentGroupName() const {
  return serverParams_->groupNameByAddress(serverParams_->currentServer());
}

QCoro::Task<> ZymServerAddress::load() {
  const QString stored = preferenceStore().getString(paramName()).value_or(QString());
  if (!stored.isEmpty() && serverParams_->contains(stored)) {
    serverParams_->setCurrentServer(stored);
    uri_ = stored;
    co_return;
  }
  const QString fallback = serverParams_->currentServer();
  uri_ = fallback;
  // The default is in use either way; the next start falls back to it again.
  storeQuietly(fallback);
}

QCoro::Task<> ZymServerAddress::save(QString address) {
  preferenceStore().setString(paramName(), address);
  co_return;
}

QCoro::Task<> ZymServerAddress::saveGroup(QString groupName) {
  QString address;
  for (const auto& [listed, group] : serverParams_->servers()) {
    if (group == groupName) {
      address = listed;
    }
  }
  storeQuietly(address);
  co_return;
}

void ZymServerAddress::storeQuietly(const QString& address) {
  try {
    preferenceStore().setString(paramName(), address);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] cannot store the server address: ") +
                        QString::fromUtf8(e.what()));
  }
}

preferences::PreferenceStore& ZymServerAddress::preferenceStore() {
  if (!preferences_) {
    preferences_ = preferences::PreferenceStore::instance();
  }
  return *preferences_;
}

}  // namespace zym
