#pragma once

#include <QCoroTask>
#include <QString>

namespace model {

// Re-reads every cached record of one registered type (by type name) from the server in one
// request, so the cached instances take the server's current texts. Never fails: errors are
// logged. Returns how many records were asked for.
QCoro::Task<int> refreshCachedDataByType(QString typeName);

// After a language change: refreshes the cached records of every registered type but table
// parts and settings, in registration order, then the enumerations' localised names.
QCoro::Task<> refreshLocalizedCachedData();

}  // namespace model
