// Which matches a bulk referee assignment applies to, and which posted items a list appends.
#include "tests/model/domain/match_fixture.h"

#include "model/posted_items_merge.h"
#include "model/referee_apply_scope.h"
#include "platform/runtime/errors.h"

namespace modeltest {
namespace {

class RefereeScope : public MatchFixture {};

TEST_F(RefereeScope, BoundsAreInclusiveAndTheOrganiserMustMatch) {
  const auto first = datetime::DateTime::utc(2025, 6, 1);
  const auto last = datetime::DateTime::utc(2025, 6, 30, 23, 59, 59);
  cached<model::Tournament>("tour-1")->setOrganizerId("org-1");
  cached<model::Tournament>("tour-2")->setOrganizerId("org-2");
  const model::RefereeApplyScope scope(first, last, "org-1");
  const struct {
    const char* id;
    datetime::DateTime date;
    const char* tournament;
    bool included;
  } cases[] = {
      {"m1", last, "tour-1", true},         {"m1", last.addSeconds(1), "tour-1", false},
      {"m1", first, "tour-1", true},        {"m1", first.addSeconds(-1), "tour-1", false},
      {"m1", first, "tour-2", false},       {"", first, "tour-1", false},
      {"m1", first, "tour-missing", false},
  };
  for (const auto& c : cases) {
    auto m = match(c.id);
    m->setDate(c.date);
    m->setTournamentId(c.tournament);
    EXPECT_EQ(scope.includes(*m), c.included) << c.id << c.tournament;
  }
  const model::RefereeApplyScope limited(first, last, "org-1", {"tour-3"});
  auto m = match();
  m->setDate(first);
  m->setTournamentId("tour-1");
  EXPECT_FALSE(limited.includes(*m));
}

TEST_F(RefereeScope, InvalidScopesCannotBeMade) {
  const auto first = datetime::DateTime::utc(2025, 6, 1);
  EXPECT_THROW(model::RefereeApplyScope(first, first.addSeconds(-1), "org-1"),
               runtime::ArgumentError);
  EXPECT_THROW(model::RefereeApplyScope(first, first, ""), runtime::ArgumentError);
  EXPECT_THROW(model::RefereeApplyScope(first, first, "00000000-0000-0000-0000-000000000000"),
               runtime::ArgumentError);
  EXPECT_THROW(model::RefereeApplyScope(first, first, "org-1", {""}), runtime::ArgumentError);
  EXPECT_NO_THROW(model::RefereeApplyScope(first, first, "org-1"));
}

TEST(PostedItemsMerge, NewKeysInPostedOrderOnce) {
  const std::vector<QString> posted{"b", "a", "b", "c"};
  const auto append =
      model::itemsToAppendAfterPost(posted, QSet<QString>{"a"}, [](const QString& s) { return s; });
  EXPECT_EQ(append, (std::vector<QString>{"b", "c"}));
  EXPECT_TRUE(
      model::itemsToAppendAfterPost(std::vector<QString>{}, QSet<QString>{}, [](const QString& s) {
        return s;
      }).empty());
}

}  // namespace
}  // namespace modeltest
