#include "backend/route_scripts.h"

namespace backend {

void RouteScripts::add(const QString& path, RouteScript script) {
  if (script.times == 0) return;
  const int times = script.times;
  queues_[path].push_back({std::make_shared<const RouteScript>(std::move(script)), times});
}

std::shared_ptr<const RouteScript> RouteScripts::take(const QString& path) {
  if (auto own = takeFrom(path)) return own;
  return takeFrom(kEveryPath);
}

std::shared_ptr<const RouteScript> RouteScripts::takeFrom(const QString& key) {
  auto found = queues_.find(key);
  if (found == queues_.end() || found->empty()) return nullptr;
  Queued& front = found->front();
  std::shared_ptr<const RouteScript> script = front.script;
  if (front.remaining != RouteScript::kForever && --front.remaining <= 0) found->pop_front();
  return script;
}

}  // namespace backend
