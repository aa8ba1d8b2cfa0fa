#include "model/field_miss_analysis.h"

#include <gtest/gtest.h>

namespace modeltest {
namespace {

using model::FieldMissRecheck;
using model::FieldMissVerdict;

// A small registry: MatchItem.tournamentId -> Tournament, Tournament.organizerId -> CompanyItem.
std::optional<QString> referentType(const QString& type, const QString& field) {
  if (type == QStringLiteral("MatchItem") && field == QStringLiteral("tournamentId")) {
    return QStringLiteral("Tournament");
  }
  if (type == QStringLiteral("Tournament") && field == QStringLiteral("organizerId")) {
    return QStringLiteral("CompanyItem");
  }
  return std::nullopt;
}

TEST(FieldMissAnalysis, ParsesTrailLines) {
  const struct {
    const char* line;
    bool parses;
    QStringList references;
    int cutCount;
    bool truncated;
  } cases[] = {
      {"MatchItem /Api/MatchItem [ref: tournamentId, teamHomeId ,,]",
       true,
       {"tournamentId", "teamHomeId"},
       0,
       false},
      {"MatchItem /Api/MatchItem [ref: a,b,…+3]", true, {"a", "b"}, 3, false},
      {"MatchItem /Api/MatchItem [ref: a,b…]", true, {"a", "b"}, 0, true},
      {"MatchItem /Api/MatchItem [ref: —]", true, {}, 0, false},
      {"MatchItem /Api/MatchItem", false, {}, 0, false},
      {"MatchItem /Api/MatchItem [ref: a", false, {}, 0, false},
      {"MatchItem [ref: a]", false, {}, 0, false},
      {" MatchItem /Api [ref: a]", false, {}, 0, false},
  };
  for (const auto& c : cases) {
    const auto request = model::parseTrailRequest(QString::fromUtf8(c.line), 4);
    ASSERT_EQ(request.has_value(), c.parses) << c.line;
    if (!request) continue;
    EXPECT_EQ(request->typeName, QStringLiteral("MatchItem"));
    EXPECT_EQ(request->path, QStringLiteral("/Api/MatchItem"));
    EXPECT_EQ(request->references, c.references) << c.line;
    EXPECT_EQ(request->cutCount, c.cutCount) << c.line;
    EXPECT_EQ(request->truncated, c.truncated) << c.line;
    EXPECT_EQ(request->toString(), QStringLiteral("#4 MatchItem /Api/MatchItem"));
  }
  EXPECT_EQ(model::parseTrailRequest("T /p [ref: —]", -1)->toString(), QStringLiteral("T /p"));
  EXPECT_TRUE(model::_looksLikeReferenceTo("tournamentId", "Tournament"));
  EXPECT_FALSE(model::_looksLikeReferenceTo("tournament", "Tournament"));
}

TEST(FieldMissAnalysis, Verdicts) {
  const QString asks = QStringLiteral("MatchItem /Api/MatchItem [ref: tournamentId.organizerId]");
  const QString carries = QStringLiteral("MatchItem /Api/MatchList [ref: tournamentId]");
  const QString cut = QStringLiteral("MatchItem /Api/MatchCut [ref: tournamentId,…+2]");
  const QString other = QStringLiteral("TeamItem /Api/TeamItem [ref: —]");
  const struct {
    QString field;
    std::vector<std::pair<int, QString>> trail;
    FieldMissRecheck recheck;
    FieldMissVerdict verdict;
    std::size_t requestedBy;
    std::size_t fixHere;
    std::size_t carried;
    const char* summaryStart;
  } cases[] = {
      {"organizerId:referent",
       {{1, asks}},
       FieldMissRecheck::resolved,
       FieldMissVerdict::resolvedLate,
       0,
       0,
       0,
       "объект появился"},
      {"organizerId",
       {{1, asks}},
       FieldMissRecheck::stillMissing,
       FieldMissVerdict::inconclusive,
       0,
       0,
       0,
       "сужение полей"},
      {"organizerId:referent",
       {{1, asks}, {2, carries}},
       FieldMissRecheck::stillMissing,
       FieldMissVerdict::pathRequestedButAbsent,
       1,
       0,
       1,
       "путь Tournament.organizerId ЗАПРОШЕН (/Api/MatchItem), а объекта нет. Тип везут"},
      {"organizerId:referent",
       {{1, asks}},
       FieldMissRecheck::notChecked,
       FieldMissVerdict::pathRequestedButAbsent,
       1,
       0,
       0,
       "путь Tournament.organizerId ЗАПРОШЕН"},
      {"organizerId:referent",
       {{2, carries}, {3, other}},
       FieldMissRecheck::stillMissing,
       FieldMissVerdict::pathNotRequested,
       0,
       1,
       0,
       "поля organizerId нет ни в одном наборе, грузящем Tournament (/Api/MatchList)"},
      {"organizerId:referent",
       {{2, carries}, {3, cut}},
       FieldMissRecheck::stillMissing,
       FieldMissVerdict::inconclusive,
       0,
       2,
       0,
       "набор ссылок обрезан у 1 из 2"},
      {"organizerId:referent",
       {},
       FieldMissRecheck::stillMissing,
       FieldMissVerdict::inconclusive,
       0,
       0,
       0,
       "в окне трейла нет запроса, грузящего "},
  };
  for (const auto& c : cases) {
    const auto analysis = model::analyzeFieldMiss(c.field, c.trail, c.recheck,
                                                  QStringLiteral("Tournament"), referentType);
    SCOPED_TRACE(c.summaryStart);
    EXPECT_EQ(analysis.verdict, c.verdict);
    EXPECT_TRUE(analysis.summary.startsWith(QString::fromUtf8(c.summaryStart)))
        << analysis.summary.toStdString();
    EXPECT_EQ(analysis.requestedBy.size(), c.requestedBy);
    EXPECT_EQ(analysis.fixHere.size(), c.fixHere);
    EXPECT_EQ(analysis.carriedWithoutPath.size(), c.carried);
  }
}

TEST(FieldMissAnalysis, UnknownReferencesFollowTheirNames) {
  // The registry does not know "tournamentId" of this type; the name still leads to Tournament.
  const auto analysis = model::analyzeFieldMiss(
      QStringLiteral("organizerId:referent"),
      {{1, QStringLiteral("PlannedMatch /Api/Plan [ref: tournamentId]")}},
      FieldMissRecheck::stillMissing, QStringLiteral("Tournament"), referentType);
  EXPECT_EQ(analysis.verdict, FieldMissVerdict::pathNotRequested);
}

}  // namespace
}  // namespace modeltest
