// The typed accessors of the declarations: references through the cache, untyped references,
// table parts, enumerations, escaped names, options and the per-type overrides.
#include "tests/model/generated/registered_model.h"
#include "tests/support/event_loop.h"

#include "model/access_granting_link.h"
#include "model/automation_audit_entry.h"
#include "model/banner_item.h"
#include "model/banner_theme_template_table.h"
#include "model/chat_item_participant_table.h"
#include "model/coach_item.h"
#include "model/complaint_doc.h"
#include "model/creation_request.h"
#include "model/enums/e_match_status.h"
#include "model/enums/e_payment_purpose.h"
#include "model/friend_item.h"
#include "model/match_event.h"
#include "model/match_item.h"
#include "model/moderation_request.h"
#include "model/payment_doc.h"
#include "model/player_item.h"
#include "model/sse_command.h"
#include "model/stadium_item.h"
#include "model/team_item.h"
#include "model/tournament.h"
#include "model/tournament_group.h"
#include "model/tournament_stadium_field_table.h"

#include <nlohmann/json.hpp>

namespace modeltest {
namespace {

const QString kTournamentId = "0b8e4c1e-6f5d-4a51-9c43-2d0f2c7b9a10";
const QString kPlayerId = "5f0c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c33";

template <class T>
std::shared_ptr<T> cached(const QString& id) {
  auto record = std::make_shared<T>();
  record->setId(id);
  zym::ZymDataClient::client().addItemToCache(record);
  return record;
}

class RecordAccessors : public RegisteredModel {};

TEST_F(RecordAccessors, ATypedReferenceStoresTheIdAndReadsTheCachedRecord) {
  const auto tournament = cached<model::Tournament>(kTournamentId);
  const auto match = std::make_shared<model::MatchItem>();

  match->setTournament(tournament);
  EXPECT_EQ(match->tournamentId(), kTournamentId);
  EXPECT_EQ(match->tournament(), tournament);

  for (const QString& unresolved :
       {QString("9a1d7c3e-0000-4000-8000-000000000001"), QString(zym::kZymEmptyGuid), QString()}) {
    match->setTournamentId(unresolved);
    const std::shared_ptr<model::Tournament> referent = match->tournament();
    ASSERT_NE(referent, nullptr);
    EXPECT_TRUE(referent->isEmpty());
    EXPECT_NE(referent, tournament);
  }

  match->setTournament(nullptr);
  EXPECT_EQ(match->tournamentId(), "");
}

TEST_F(RecordAccessors, AsyncLoaderGivesTheCachedReferentOrAnEmptyRecordWithoutAnId) {
  const auto tournament = cached<model::Tournament>(kTournamentId);
  const auto match = std::make_shared<model::MatchItem>();
  match->setTournament(tournament);
  EXPECT_EQ(testsupport::runTask(match->tournamentAsync()), tournament);

  match->setTournamentId(QString());
  const std::shared_ptr<model::Tournament> none = testsupport::runTask(match->tournamentAsync());
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->isEmpty());
}

TEST_F(RecordAccessors, AnUntypedReferenceStoresIdAndTypeNameAndFallsBackToItsDefaultType) {
  const auto player = cached<model::PlayerItem>(kPlayerId);
  const auto link = std::make_shared<model::AccessGrantingLink>();

  link->setAccessObject(player);
  EXPECT_EQ(link->accessObjectId(), kPlayerId + ".PlayerItem");
  EXPECT_EQ(link->accessObject(), player);

  // Without a type name the referent is a new empty record of the default type.
  link->setAccessObjectId(kPlayerId);
  const zym::ZymDataItemPtr fallback = link->accessObject();
  EXPECT_NE(std::dynamic_pointer_cast<model::TeamItem>(fallback), nullptr);
  EXPECT_TRUE(fallback->isEmpty());

  // "Any record type" falls back to the first registered type.
  const auto request = std::make_shared<model::ModerationRequest>();
  EXPECT_EQ(request->object()->typeName(), "CompanyItemImagesForBannersTable");
}

TEST_F(RecordAccessors, TablePartGettersAreFreshViewsOverTheSameRows) {
  const auto tournament = std::make_shared<model::Tournament>();
  tournament->setId(kTournamentId);
  auto first = tournament->stadiumFields();
  const auto second = tournament->stadiumFields();

  auto row = std::make_shared<model::TournamentStadiumFieldTable>();
  row->setName("Field 2");
  first.addRow(row);

  const auto rows = second.rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], row);
  EXPECT_EQ(row->ownerId(), kTournamentId);
  EXPECT_FALSE(row->id().isEmpty());
  EXPECT_EQ(tournament->refereeTable().length(), 0);
}

TEST_F(RecordAccessors, KeywordNamedReferentsCarryATrailingUnderscore) {
  const auto friendRecord = cached<model::FriendItem>(kPlayerId);
  const auto participant = std::make_shared<model::ChatItemParticipantTable>();
  participant->setFriend(friendRecord);
  EXPECT_EQ(participant->friendId(), kPlayerId);
  EXPECT_EQ(participant->friend_(), friendRecord);

  const auto banner = cached<model::BannerItem>(kTournamentId);
  const auto row = std::make_shared<model::BannerThemeTemplateTable>();
  row->setTemplate(banner);
  EXPECT_EQ(row->templateId(), kTournamentId);
  EXPECT_EQ(row->template_(), banner);
}

TEST_F(RecordAccessors, EnumerationFieldsReadAndWriteValues) {
  const auto match = std::make_shared<model::MatchItem>();
  EXPECT_TRUE(match->status()->is(model::EMatchStatus::Code::notStarted));

  match->setStatus(model::EMatchStatus::over());
  EXPECT_EQ(match->getFieldValue("status").toInt(), 5);
  EXPECT_TRUE(match->status()->is(model::EMatchStatus::Code::over));

  match->setFieldValue("status", 99);
  EXPECT_EQ(match->status()->value(), 0);
}

// EPaymentPurpose has no value 0, yet 0 is what a new payment holds: the generic reads of
// the field must give what the typed getter gives, not fail.
TEST_F(RecordAccessors, GenericReadsOfAnEnumerationWithoutValueZeroMatchTheTypedGetter) {
  const QString memberName = model::EPaymentPurpose::feeTournamentRegistration()->name();
  ASSERT_FALSE(memberName.isEmpty());
  struct Case {
    const char* name;
    std::int64_t stored;
    QString expectedName;
  };
  const Case cases[] = {
      {"a new record's 0", 0, QString()},
      {"a member", 1, memberName},
      {"an unknown integer", 7, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto doc = std::make_shared<model::PaymentDoc>();
    if (c.stored != 0) doc->setFieldValue("paymentPurpose", c.stored);
    const std::shared_ptr<model::EPaymentPurpose> typed = doc->paymentPurpose();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->value(), c.stored);
    EXPECT_EQ(typed->name(), c.expectedName);

    zym::ZymDataItemPtr generic;
    ASSERT_NO_THROW(generic = doc->getReferent("paymentPurpose"));
    const auto read = std::dynamic_pointer_cast<model::EPaymentPurpose>(generic);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->equal(*typed));
    EXPECT_EQ(read->name(), c.expectedName);

    zym::ZymReferentState state = zym::ZymReferentState::notSet;
    ASSERT_NO_THROW(state = doc->referentState("paymentPurpose"));
    EXPECT_EQ(state, zym::ZymReferentState::loaded);
    zym::ZymDataItemPtr loaded;
    ASSERT_NO_THROW(loaded = doc->referentIfLoaded("paymentPurpose"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->equal(*typed));
  }
}

TEST_F(RecordAccessors, StringLimitsAndDecimalsApplyThroughTheSetters) {
  const auto entry = std::make_shared<model::AutomationAuditEntry>();
  const QString seventy(70, QChar('x'));
  entry->setEntityType(seventy);
  EXPECT_EQ(entry->entityType(), seventy.left(64));
  entry->setShortDetailsJson(seventy);
  EXPECT_EQ(entry->shortDetailsJson(), seventy);
  entry->setId(seventy);
  EXPECT_EQ(entry->id(), seventy);

  const auto stadium = std::make_shared<model::StadiumItem>();
  stadium->setLatitude(55.123456789);
  EXPECT_DOUBLE_EQ(stadium->latitude(), 55.12345679);

  const auto tournament = std::make_shared<model::Tournament>();
  tournament->setTimeZoneHours(0.125);
  EXPECT_DOUBLE_EQ(tournament->timeZoneHours(), 0.13);
}

TEST_F(RecordAccessors, DateOnlyFieldsOfCalendarTypesReadAsLocalMidnight) {
  const auto player = std::make_shared<model::PlayerItem>();
  player->fromJson({{"id", kPlayerId.toStdString()}, {"dateOfBirth", "2010-05-17T00:00:00"}});
  EXPECT_EQ(player->dateOfBirth(), datetime::DateTime::local(2010, 5, 17));

  // A coach keeps the stored UTC value: its class reads no calendar days.
  const auto coach = std::make_shared<model::CoachItem>();
  coach->fromJson({{"id", kPlayerId.toStdString()}, {"birthDate", "2010-05-17T00:00:00"}});
  EXPECT_EQ(coach->birthDate(), datetime::DateTime::utc(2010, 5, 17));

  // A time-only field of a calendar type keeps its wall clock.
  const auto tournament = std::make_shared<model::Tournament>();
  tournament->fromJson(
      {{"id", kTournamentId.toStdString()}, {"matchStartTime", "2024-01-01T09:30:00"}});
  EXPECT_EQ(tournament->matchStartTime(), datetime::DateTime::utc(2024, 1, 1, 9, 30));
}

TEST_F(RecordAccessors, TextFormsComeFromTheNameWhereTheDeclarationGivesOne) {
  const auto request = std::make_shared<model::CreationRequest>();
  EXPECT_EQ(request->toString(), " - запрос на создание");
  request->setName("FC Riverside");
  EXPECT_EQ(request->toString(), "FC Riverside - запрос на создание");

  const auto group = std::make_shared<model::TournamentGroup>();
  group->setName("Group B");
  EXPECT_EQ(group->toString(), "Group B");

  const auto complaint = std::make_shared<model::ComplaintDoc>();
  complaint->setComment("Group B");
  EXPECT_NE(complaint->toString(), "Group B");
}

TEST_F(RecordAccessors, ACommandIsKeyedBySessionAndHasNoIdOfItsOwn) {
  const auto command = std::make_shared<model::SseCommand>();
  command->setSessionId("screen-7");
  EXPECT_EQ(command->primaryKeyField(), "sessionId");
  EXPECT_EQ(command->sessionId(), "screen-7");
  EXPECT_EQ(command->id(), "");
  EXPECT_EQ(command->findField("id"), nullptr);
}

TEST_F(RecordAccessors, AMatchEventAnswersItsLocalChangeTimeFromItsField) {
  const auto event = std::make_shared<model::MatchEvent>();
  const datetime::DateTime changed = datetime::DateTime::local(2024, 5, 1, 10, 15);
  zym::ZymDataItem& record = *event;
  record.setLastChangeTimeLocal(changed);
  EXPECT_EQ(event->lastChangeTimeLocal(), changed);
  EXPECT_EQ(record.lastChangeTimeLocal(), changed);
  EXPECT_TRUE(event->fieldValues().contains("lastChangeTimeLocal"));
}

}  // namespace
}  // namespace modeltest
