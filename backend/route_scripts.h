#pragma once

#include "backend/local_backend.h"

#include <QHash>
#include <QString>

#include <deque>
#include <memory>

namespace backend {

// The scripts queued per path; each serves its number of requests, then the next one
// takes over. Scripts of the path itself come before those queued for every path ("*").
class RouteScripts final {
 public:
  static inline const QString kEveryPath = QStringLiteral("*");

  void add(const QString& path, RouteScript script);
  // The script that applies to the next request to `path`, used up by this call; null
  // when none does.
  [[nodiscard]] std::shared_ptr<const RouteScript> take(const QString& path);
  void clear() { queues_.clear(); }

 private:
  struct Queued {
    std::shared_ptr<const RouteScript> script;
    int remaining;  // RouteScript::kForever: never used up
  };

  [[nodiscard]] std::shared_ptr<const RouteScript> takeFrom(const QString& key);

  QHash<QString, std::deque<Queued>> queues_;
};

}  // namespace backend
