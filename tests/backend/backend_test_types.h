#pragma once

// The server tests use the shared test record types: teams with a city reference, a founding
// date and a table part of squad rows that reference players.

#include "backend/local_backend.h"
#include "data_framework/records/zym_data_client.h"
#include "tests/support/test_records.h"

namespace backendtest {

using testrecords::TestCity;
using testrecords::TestPlayer;
using testrecords::TestSquadRow;
using testrecords::TestTeam;

// With the server's own registry: each server starts with none.
inline void registerTestTypes(backend::LocalBackend& server) {
  server.registerTypes([](zym::ZymDataClient& registry) {
    testrecords::registerAllRecordTypes(registry, nullptr);
    testrecords::registerEnumerations(registry, nullptr);
  });
}

}  // namespace backendtest
