#include "data_framework/transport/zym_server_params.h"

#include "platform/runtime/context_slots.h"

namespace zym {

ZymServerParams::ZymServerParams(Servers servers, QString currentServer)
    : servers_(std::move(servers)), currentServer_(std::move(currentServer)) {}

void ZymServerParams::add(const QString& address, const QString& group) {
  if (!contains(address)) {
    servers_.emplace_back(address, group);
  }
}

QString ZymServerParams::groupNameByAddress(const QString& address) const {
  for (const auto& [listed, group] : servers_) {
    if (listed == address) {
      return group;
    }
  }
  return {};
}

bool ZymServerParams::contains(const QString& address) const {
  for (const auto& [listed, group] : servers_) {
    if (listed == address) {
      return true;
    }
  }
  return false;
}

bool ZymServerParams::serverIs(const QString& group) const {
  return groupNameByAddress(currentServer_) == group;
}

namespace {

// The servers of the current data context.
struct AvailableServers {
  std::shared_ptr<ZymServerParams> servers = std::make_shared<ZymServerParams>();
};

std::shared_ptr<ZymServerParams>& availableServersSlot() {
  return runtime::ContextSlots::current().get<AvailableServers>().servers;
}

}  // namespace

const std::shared_ptr<ZymServerParams>& ZymServerOptions::availableServers() {
  return availableServersSlot();
}

void ZymServerOptions::setAvailableServers(std::shared_ptr<ZymServerParams> servers) {
  availableServersSlot() = servers ? std::move(servers) : std::make_shared<ZymServerParams>();
}

}  // namespace zym
