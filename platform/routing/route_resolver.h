#pragma once

#include "platform/routing/route_match.h"
#include "platform/routing/route_table.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace routing {

// Redirects followed for one navigation before it is given up as a loop.
inline constexpr int kMaxRedirects = 8;

// Matches `location` and runs its page's guards in priority order, following their
// redirects (the arguments travel along). None when a guard cancels or the redirects loop.
// Holds the table for as long as the guards take.
[[nodiscard]] QCoro::Task<std::optional<RouteMatch>> resolveRoute(
    std::shared_ptr<const RouteTable> table, QString location, QVariant arguments);

}  // namespace routing
