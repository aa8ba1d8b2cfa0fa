#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <utility>

namespace preferences {
class PreferenceStore;
}

namespace zym {

class ZymServerParams;

// The server address in use, chosen from the server list, and the preference that keeps the
// chosen address across restarts. UI thread only.
class ZymServerAddress final {
 public:
  // A null list: an empty one. A null store: the process-wide preferences, on first use.
  ZymServerAddress(std::shared_ptr<ZymServerParams> serverParams,
                   std::shared_ptr<preferences::PreferenceStore> preferences);
  ~ZymServerAddress();
  ZymServerAddress(const ZymServerAddress&) = delete;
  ZymServerAddress& operator=(const ZymServerAddress&) = delete;

  // Base address of the server in use, without a closing slash.
  [[nodiscard]] const QString& uri() const { return uri_; }
  void setUri(QString uri) { uri_ = std::move(uri); }
  // First part of the preference key and of the token keys.
  [[nodiscard]] const QString& applicationName() const { return applicationName_; }
  [[nodiscard]] const std::shared_ptr<ZymServerParams>& serverParams() const {
    return serverParams_;
  }
  // "marnetto_SERVER_URL": the preference key of the chosen address.
  [[nodiscard]] QString paramName() const;
  // The group of the list's current address (the empty text when it is not listed).
  [[nodiscard]] QString currentGroupName() const;

  // The stored address when listed, else the default, which is then stored.
  [[nodiscard]] QCoro::Task<> load();
  // Stores the address for the next load; the address in use stays.
  [[nodiscard]] QCoro::Task<> save(QString address);
  // Stores the last listed address of the group (the empty text when none has it).
  [[nodiscard]] QCoro::Task<> saveGroup(QString groupName);

 private:
  [[nodiscard]] preferences::PreferenceStore& preferenceStore();
  // Writes the address; a refusal is only logged, the address in use is unaffected.
  void storeQuietly(const QString& address);

  QString uri_;
  QString applicationName_ = QStringLiteral("marnetto");
  std::shared_ptr<ZymServerParams> serverParams_;
  std::shared_ptr<preferences::PreferenceStore> preferences_;
};

}  // namespace zym
