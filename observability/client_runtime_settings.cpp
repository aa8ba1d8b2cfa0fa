#include "observability/client_runtime_settings.h"

#include "platform/runtime/context_slots.h"

namespace observability {

ClientRuntimeSettings& ClientRuntimeSettings::instance() {
  return runtime::ContextSlots::current().get<ClientRuntimeSettings>();
}

std::optional<QString> ClientRuntimeSettings::value(const QString& key) const {
  const auto found = values_.constFind(key);
  if (found == values_.constEnd() || found->isEmpty()) return std::nullopt;
  return *found;
}

void ClientRuntimeSettings::replaceAll(const QHash<QString, QString>& values) {
  if (values == values_) return;
  values_ = values;
  ++revision_;
}

void ClientRuntimeSettings::store(const QHash<QString, QString>& values) {
  values_ = values;
  loaded_ = true;
  ++revision_;
}

}  // namespace observability
