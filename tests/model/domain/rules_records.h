#pragma once

// Records built in memory and put into the data client's cache, for the rule tests.
#include "tests/model/generated/registered_model.h"

#include <QString>

#include <memory>

namespace rulestest {

template <class T>
std::shared_ptr<T> cached(const QString& id) {
  auto record = std::make_shared<T>();
  record->setId(id);
  // The cache merges into an instance it already holds: hand out that one.
  return std::dynamic_pointer_cast<T>(zym::ZymDataClient::client().addItemToCache(record));
}

// A record with an id that is not in the cache.
template <class T>
std::shared_ptr<T> detached(const QString& id) {
  auto record = std::make_shared<T>();
  record->setId(id);
  return record;
}

}  // namespace rulestest
