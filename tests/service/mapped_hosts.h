#pragma once

#include <QMap>
#include <memory>

#include "service/server_failover.h"

namespace servicetest {

// Entry points carry service host names; the tests route each of them to a local server.
// Probes go over real sockets to the mapped address.
class MappedHosts final {
 public:
  MappedHosts() {
    service::ServerFailover::installProbe([map = map_](QString base) {
      return service::ServerFailover::probeAddress(map->value(base, base));
    });
  }
  ~MappedHosts() { service::ServerFailover::installProbe({}); }
  void route(const QString& entry, const QString& localAddress) {
    map_->insert(entry, localAddress);
  }

 private:
  std::shared_ptr<QMap<QString, QString>> map_ = std::make_shared<QMap<QString, QString>>();
};

}  // namespace servicetest
