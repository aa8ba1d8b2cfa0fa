#pragma once

// The server tests use the shared test record types: teams with a city reference, a founding
// date and a table part of squad rows that reference players.

#include "data_framework/records/zym_data_client.h"
#include "tests/support/test_records.h"

namespace backendtest {

using testrecords::TestCity;
using testrecords::TestPlayer;
using testrecords::TestSquadRow;
using testrecords::TestTeam;

inline void registerTestTypes() {
  zym::ZymDataClient::client().resetForTesting();
  testsupport::registerTestRecords();
}

}  // namespace backendtest
