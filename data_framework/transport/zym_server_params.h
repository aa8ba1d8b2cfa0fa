#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace zym {

// The server list: entry points in order, each with its server group ("main", "test"), and
// the address in use. All entry points of one group share one sign-in token.
class ZymServerParams final {
 public:
  using Servers = std::vector<std::pair<QString, QString>>;  // address, group

  ZymServerParams() = default;
  ZymServerParams(Servers servers, QString currentServer);

  [[nodiscard]] const Servers& servers() const { return servers_; }
  [[nodiscard]] const QString& currentServer() const { return currentServer_; }
  void setCurrentServer(QString address) { currentServer_ = std::move(address); }
  // Adds an entry point at the end; an address already listed keeps its group.
  void add(const QString& address, const QString& group);

  // The empty text when the address is not listed.
  [[nodiscard]] QString groupNameByAddress(const QString& address) const;
  [[nodiscard]] bool contains(const QString& address) const;
  // Whether the group of the address in use is `group` ("test" recognises the test server).
  [[nodiscard]] bool serverIs(const QString& group) const;

 private:
  Servers servers_;
  QString currentServer_;
};

// The process-wide server list that the application builds at start-up and the provider
// reads. Empty until the application fills it.
class ZymServerOptions final {
 public:
  [[nodiscard]] static const std::shared_ptr<ZymServerParams>& availableServers();
  // Replaces the list (the application at start-up, tests).
  static void setAvailableServers(std::shared_ptr<ZymServerParams> servers);

  ZymServerOptions() = delete;
};

}  // namespace zym
