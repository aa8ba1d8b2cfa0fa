// A tournament with every one of its 95 fields set survives the JSON body of the object API:
// written in field order, read back into a new record that compares equal field by field
// and writes the same body again.
#include "tests/model/generated/registered_model.h"

#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_data_table.h"
#include "model/enums/e_tournament_status.h"
#include "model/tournament.h"
#include "model/tournament_referee_table.h"
#include "model/tournament_stadium_field_table.h"

#include <nlohmann/json.hpp>

namespace modeltest {
namespace {

using datetime::DateTime;

QString guidFor(int n) {
  return QStringLiteral("3f6c1a2b-4d5e-4f70-8a9b-%1").arg(n, 12, 10, QChar('0'));
}

// Sets every field of the record to a value that differs from its kind's default.
void fillEveryField(model::Tournament& tournament) {
  int n = 0;
  for (const auto& field : tournament.fieldList()) {
    ++n;
    const QString name = field->name();
    switch (field->kind()) {
      case zym::ZymFieldKind::string:
        tournament.setFieldValue(name, name == "id" ? guidFor(0) : "text of " + name);
        break;
      case zym::ZymFieldKind::integer:
        tournament.setFieldValue(name, 100 + n);
        break;
      case zym::ZymFieldKind::boolean:
        tournament.setFieldValue(name, true);
        break;
      case zym::ZymFieldKind::real:
        tournament.setFieldValue(name, n + 0.25);
        break;
      case zym::ZymFieldKind::binary:
        tournament.setFieldValue(name, QByteArray("\x01\x02", 2));
        break;
      case zym::ZymFieldKind::enumReference:
        tournament.setFieldValue(name, 1);
        break;
      case zym::ZymFieldKind::reference:
      case zym::ZymFieldKind::untypedReference:
        tournament.setFieldValue(name, guidFor(n));
        break;
      case zym::ZymFieldKind::date: {
        const auto& date = static_cast<const zym::ZymDataDateField&>(*field);
        if (date.convertsZone()) {
          tournament.setFieldValue(name, DateTime::utc(2024, 3, 1 + n % 28, 10, 30, 15, 250000));
        } else {
          tournament.setFieldValue(name, DateTime::utc(2024, 4, 1 + n % 28, n % 24, 45));
        }
        break;
      }
      case zym::ZymFieldKind::referenceList:
        break;  // rows are added below
    }
  }
  // Rows as a record read from the server holds them (read rows are saved documents).
  auto field = std::make_shared<model::TournamentStadiumFieldTable>();
  field->setName("Field 1");
  field->setStadiumId(guidFor(500));
  field->setDocState(zym::ZymDataItemDocState::saved);
  tournament.stadiumFields().addRow(field);
  auto referee = std::make_shared<model::TournamentRefereeTable>();
  referee->setDocState(zym::ZymDataItemDocState::saved);
  tournament.refereeTable().addRow(referee);
  // The other table parts are present and empty.
  for (const char* table : {"employeeTable", "refereeManagementTable", "streamingPlatformsTable",
                            "gameDaysTable", "coHostTable", "scoutsTable"}) {
    (void)tournament.rowsValue(table);
  }
}

class TournamentJson : public RegisteredModel {};

TEST_F(TournamentJson, AFullTournamentRoundTripsThroughItsJsonBody) {
  auto original = std::make_shared<model::Tournament>();
  fillEveryField(*original);
  ASSERT_EQ(original->fieldList().size(), 95);
  ASSERT_EQ(original->fieldValues().size(), 95);

  const nlohmann::ordered_json body = original->toJson();
  // Every field in declaration order, then the record's states.
  std::vector<std::string> keys;
  for (const auto& item : body.items()) keys.push_back(item.key());
  ASSERT_EQ(keys.size(), 98u);
  for (int i = 0; i < 95; ++i) {
    EXPECT_EQ(QString::fromStdString(keys[static_cast<std::size_t>(i)]),
              original->fieldList().at(i)->name());
  }
  EXPECT_EQ(keys[95], "state");
  EXPECT_EQ(keys[96], "docState");
  EXPECT_EQ(keys[97], "newTableLogic");
  EXPECT_EQ(body["stadiumFields"].size(), 1u);
  EXPECT_EQ(body["stadiumFields"][0]["ownerId"], guidFor(0).toStdString());
  EXPECT_TRUE(body["scoutsTable"].is_array());

  // The body travels as text, as it does over the wire.
  auto copy = std::make_shared<model::Tournament>();
  copy->fromJson(nlohmann::ordered_json::parse(body.dump()));
  EXPECT_TRUE(copy->isEqual(*original));
  EXPECT_TRUE(original->isEqual(*copy));
  EXPECT_EQ(copy->toJson(), body);

  // The typed accessors read what the generic writes stored.
  EXPECT_EQ(copy->id(), guidFor(0));
  EXPECT_EQ(copy->name(), "text of name");
  EXPECT_EQ(copy->cityId(), guidFor(6));
  EXPECT_TRUE(copy->isMainTournament());
  EXPECT_DOUBLE_EQ(copy->timeZoneHours(), 18.25);
  EXPECT_EQ(copy->slotDurationMinutes(), 195);
  EXPECT_EQ(copy->status()->value(), 1);
  EXPECT_EQ(copy->status()->typeName(), model::ETournamentStatus().typeName());
  EXPECT_EQ(copy->dateStarted(), DateTime::local(2024, 4, 22));
  EXPECT_EQ(copy->matchStartTime(), DateTime::utc(2024, 4, 22, 5, 45));
  EXPECT_EQ(copy->dateCreated(), DateTime::utc(2024, 3, 5, 10, 30, 15, 250000).toLocal());
  const auto rows = copy->stadiumFields().rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->name(), "Field 1");
  EXPECT_EQ(rows[0]->stadiumId(), guidFor(500));
  EXPECT_EQ(copy->refereeTable().rows().size(), 1u);
}

TEST_F(TournamentJson, ATypedChangeOfTheCopyShowsInItsBodyAndBreaksEquality) {
  auto original = std::make_shared<model::Tournament>();
  fillEveryField(*original);
  auto copy = std::make_shared<model::Tournament>();
  copy->fromJson(original->toJson());

  copy->setStatus(model::ETournamentStatus::fromValue(2));
  EXPECT_FALSE(copy->isEqual(*original));
  EXPECT_EQ(copy->toJson()["status"], 2);
}

}  // namespace
}  // namespace modeltest
