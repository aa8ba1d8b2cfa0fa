#include "model/data_controller/direct_link_reads.h"
#include "model/url_to_object_item.h"
#include "tests/model/data_controller_links/link_backend.h"
#include "tests/support/event_loop.h"

namespace linkstest {
namespace {

class DirectLinkReadsTest : public LinkBackendTest {
 protected:
  void SetUp() override {
    LinkBackendTest::SetUp();
    testsupport::registerTypes<model::UrlToObjectItem>(provider_, server_);
  }

  void link(int n, const QString& name, const QString& target, bool deleted = false) {
    nlohmann::ordered_json record{{"id", guid(n).toStdString()},
                                  {"name", name.toStdString()},
                                  {"linkObjectId", target.toStdString()}};
    if (deleted) record["docState"] = 2;
    server_.putRecord(QStringLiteral("UrlToObjectItem"), record);
  }

  void tournament(int n, const QString& regular, bool main, const char* started,
                  bool deleted = false) {
    nlohmann::ordered_json record{{"id", guid(n).toStdString()},
                                  {"regularTournamentId", regular.toStdString()},
                                  {"isMainTournament", main},
                                  {"dateStarted", started}};
    if (deleted) record["docState"] = 2;
    server_.putRecord(QStringLiteral("Tournament"), record);
  }
};

TEST_F(DirectLinkReadsTest, FindsTheLinkOfANameSkippingDeletedOnes) {
  link(1, QStringLiteral("spring-cup"), guid(50) + QStringLiteral(".Tournament"), true);
  link(2, QStringLiteral("spring-cup"), guid(51) + QStringLiteral(".Tournament"));
  link(3, QStringLiteral("other"), guid(52) + QStringLiteral(".TeamItem"));

  EXPECT_EQ(testsupport::runTask(model::findDirectLinkByName(QStringLiteral(" spring-cup "))),
            std::optional<QString>(guid(51) + QStringLiteral(".Tournament")));
  EXPECT_EQ(testsupport::runTask(model::findDirectLinkByName(QStringLiteral("missing"))),
            std::nullopt);
  EXPECT_EQ(testsupport::runTask(model::findDirectLinkByName(QStringLiteral("  "))), std::nullopt);
}

TEST_F(DirectLinkReadsTest, TheMainTournamentThatStartedLastIsChosen) {
  const QString regular = guid(90);
  tournament(1, regular, true, "2026-01-10T10:00:00.000");
  tournament(2, regular, true, "2026-05-10T10:00:00.000");
  tournament(3, regular, true, "2026-09-10T10:00:00.000", /*deleted=*/true);
  tournament(4, regular, false, "2026-10-10T10:00:00.000");
  tournament(5, guid(91), true, "2026-11-10T10:00:00.000");

  EXPECT_EQ(testsupport::runTask(model::findLatestMainTournamentOfRegular(regular)),
            std::optional<QString>(guid(2)));
  EXPECT_EQ(testsupport::runTask(model::findLatestMainTournamentOfRegular(guid(92))), std::nullopt);
  EXPECT_EQ(testsupport::runTask(model::findLatestMainTournamentOfRegular(QString())),
            std::nullopt);
}

}  // namespace
}  // namespace linkstest
