#include "service/instance_config.h"

#include "service/instance_resolver.h"

#include <QtGlobal>

namespace service {
namespace {

constexpr quint16 markerBasePort = 49200;
constexpr int markerSlotCount = 16;

struct ProcessInstance {
  bool resolved = false;
  int id = 0;
};

ProcessInstance& processInstance() {
  static ProcessInstance instance;
  return instance;
}

}  // namespace

QCoro::Task<> InstanceConfig::ensureResolved() {
  ProcessInstance& instance = processInstance();
  if (instance.resolved) {
    co_return;
  }
  // Marked before resolving: a failed first attempt is not retried, the process keeps id 0.
  instance.resolved = true;
  // Never deleted: the marker must stay bound until the process ends, and closing it in a
  // static destructor after the application object is gone gains nothing.
  auto* resolver = new InstanceResolver(markerBasePort, markerSlotCount,
                                        qEnvironmentVariable("ZELVARO_INSTANCE"));
  instance.id = resolver->id();
  co_return;
}

int InstanceConfig::id() { return processInstance().id; }

QString InstanceConfig::suffix() { return suffixFor(id()); }

QString InstanceConfig::key(const QString& keyOrBoxName) { return keyFor(keyOrBoxName, id()); }

QString InstanceConfig::suffixFor(int instanceId) {
  return instanceId == 0 ? QString() : QStringLiteral("_%1").arg(instanceId);
}

QString InstanceConfig::keyFor(const QString& keyOrBoxName, int instanceId) {
  return keyOrBoxName + suffixFor(instanceId);
}

}  // namespace service
