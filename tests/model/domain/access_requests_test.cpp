#include "tests/model/generated/registered_model.h"

#include "model/access_request.h"
#include "model/access_request_rights_table.h"
#include "model/enums/e_access_condition.h"
#include "model/enums/e_access_doc_type.h"
#include "model/enums/e_access_rights.h"
#include "model/player_item.h"
#include "model/team_item.h"

namespace {

using model::EAccessCondition;
using model::EAccessRights;

const QString kPlayer = QStringLiteral("5f0c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c33");
const QString kTeam = QStringLiteral("6a1c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c34");

class AccessRequests : public modeltest::RegisteredModel {
 protected:
  template <class T>
  void cache(const QString& id) {
    auto record = std::make_shared<T>();
    record->setId(id);
    client().addItemToCache(record);
  }
  std::shared_ptr<model::AccessRequest> request(const QString& objectRef) {
    auto item = std::make_shared<model::AccessRequest>();
    item->newRecord();
    item->setAccessedObjectId(objectRef);
    return item;
  }
};

TEST_F(AccessRequests, GrantedAndRejectedFollowBothAnswers) {
  const auto none = EAccessCondition::none();
  const auto yes = EAccessCondition::yes();
  const auto no = EAccessCondition::no();
  const struct {
    std::shared_ptr<const EAccessCondition> user, admin;
    bool granted, rejected;
  } cases[] = {
      {yes, none, false, false}, {none, none, false, false}, {yes, yes, true, false},
      {no, yes, false, true},    {none, no, false, true},    {no, no, false, true},
  };
  for (const auto& c : cases) {
    const auto item = request(kTeam + QStringLiteral(".TeamItem"));
    item->setResponseFromUser(c.user);
    item->setResponseFromAdmin(c.admin);
    EXPECT_EQ(item->isGranted(), c.granted) << c.user->value() << "/" << c.admin->value();
    EXPECT_EQ(item->isRejected(), c.rejected) << c.user->value() << "/" << c.admin->value();
  }
}

TEST_F(AccessRequests, OnlyAnUnvouchedPlayerCardRequestWaitsForAVouch) {
  cache<model::PlayerItem>(kPlayer);
  cache<model::TeamItem>(kTeam);
  const struct {
    QString object;
    QString giver;
    std::shared_ptr<const EAccessCondition> admin;
    bool waits;
  } cases[] = {
      {kPlayer + ".PlayerItem", QString(zym::kZymEmptyGuid), EAccessCondition::none(), true},
      {kPlayer + ".PlayerItem", QString(), EAccessCondition::none(), true},
      {kPlayer + ".PlayerItem", QString(zym::kZymEmptyGuid), EAccessCondition::yes(), false},
      {kPlayer + ".PlayerItem", QString(zym::kZymEmptyGuid), EAccessCondition::no(), false},
      {kPlayer + ".PlayerItem", kTeam, EAccessCondition::none(), false},
      {kTeam + ".TeamItem", QString(), EAccessCondition::none(), false},
      // A player card that is not loaded is not known to be one.
      {QStringLiteral("7b1c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c35.PlayerItem"), QString(),
       EAccessCondition::none(), false},
  };
  for (const auto& c : cases) {
    const auto item = request(c.object);
    item->setUserGivingAccessId(c.giver);
    item->setResponseFromAdmin(c.admin);
    EXPECT_EQ(item->waitsForVouch(), c.waits)
        << c.object.toStdString() << " " << c.giver.toStdString();
  }
}

TEST_F(AccessRequests, GivingRightsListsTheRowsAndGrantsThemUnlessTheRequestRemoves) {
  cache<model::TeamItem>(kTeam);
  const auto empty = request(kTeam + QStringLiteral(".TeamItem"));
  const auto onlyRead = empty->givingRights();
  ASSERT_EQ(onlyRead.rows.size(), 1u);
  EXPECT_TRUE(onlyRead.rows[0].right->equal(*EAccessRights::read()));
  EXPECT_TRUE(onlyRead.rows[0].granted);
  EXPECT_EQ(onlyRead.object->id(), kTeam);

  const struct {
    std::shared_ptr<const model::EAccessDocType> docType;
    bool granted;
  } cases[] = {
      {model::EAccessDocType::add(), true},
      {model::EAccessDocType::share(), true},
      {model::EAccessDocType::remove(), false},
  };
  for (const auto& c : cases) {
    const auto item = request(kTeam + QStringLiteral(".TeamItem"));
    item->setAccessDocType(c.docType);
    // "reference" has the same integer (2) as the document type "remove": only a comparison
    // within one enumeration keeps them apart.
    for (const auto& right : {EAccessRights::write(), EAccessRights::reference()}) {
      auto row = std::make_shared<model::AccessRequestRightsTable>();
      row->setRight(right);
      item->rights().addRow(row);
    }
    const auto table = item->givingRights();
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_TRUE(table.rows[0].right->equal(*EAccessRights::write()));
    EXPECT_TRUE(table.rows[1].right->equal(*EAccessRights::reference()));
    for (const auto& row : table.rows) EXPECT_EQ(row.granted, c.granted) << c.docType->value();
    EXPECT_EQ(table.getRightFromType(*EAccessRights::reference()), c.granted);
    EXPECT_FALSE(table.getRightFromType(*EAccessRights::watchStats()));
  }
}

}  // namespace
