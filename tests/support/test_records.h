#pragma once

// The tests' record types (generated from tests/support/schema) and their registration.

#include "data_framework/records/zym_data_client.h"
#include "tests/support/records/album.h"
#include "tests/support/records/attachment.h"
#include "tests/support/records/city.h"
#include "tests/support/records/ct_club.h"
#include "tests/support/records/ct_club_player.h"
#include "tests/support/records/ct_draft.h"
#include "tests/support/records/ct_player.h"
#include "tests/support/records/ct_team.h"
#include "tests/support/records/enums/all_enums.h"
#include "tests/support/records/enums/enum_registration.h"
#include "tests/support/records/file_record.h"
#include "tests/support/records/generated/register_all_record_types.h"
#include "tests/support/records/ghost.h"
#include "tests/support/records/haunted.h"
#include "tests/support/records/image_record.h"
#include "tests/support/records/member_note.h"
#include "tests/support/records/photo.h"
#include "tests/support/records/player.h"
#include "tests/support/records/rq_city.h"
#include "tests/support/records/rq_file.h"
#include "tests/support/records/rq_photo.h"
#include "tests/support/records/rq_player.h"
#include "tests/support/records/rq_stage.h"
#include "tests/support/records/rq_team.h"
#include "tests/support/records/rq_tournament.h"
#include "tests/support/records/rq_upload.h"
#include "tests/support/records/short_code.h"
#include "tests/support/records/squad.h"
#include "tests/support/records/squad_member.h"
#include "tests/support/records/team.h"
#include "tests/support/records/test_city.h"
#include "tests/support/records/test_file.h"
#include "tests/support/records/test_image.h"
#include "tests/support/records/test_match.h"
#include "tests/support/records/test_player.h"
#include "tests/support/records/test_squad_row.h"
#include "tests/support/records/test_team.h"

#include <memory>

namespace testsupport {

// Registers every test record type and enumeration with the data client under one provider
// (none: records are only read and written locally).
inline void registerTestRecords(const std::shared_ptr<zym::ZymDataProvider>& provider = nullptr) {
  zym::ZymDataClient& client = zym::ZymDataClient::client();
  testrecords::registerAllRecordTypes(client, provider);
  testrecords::registerEnumerations(client, provider);
}

}  // namespace testsupport
