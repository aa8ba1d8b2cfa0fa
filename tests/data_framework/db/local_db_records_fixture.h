#pragma once

#include "tests/support/test_records.h"

// Record types for the local store's tests and a store on a fresh temporary directory.

#include "data_framework/db/zym_local_db.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_data_table.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace localdbtest {

// The shared test record types the store is tested on: squads with member rows that have
// rows of their own, extensible attachments (a row whose "extensionType" names a registered
// subtype comes back as it), and Haunted, whose table part has rows of Ghost, a type these
// tests never register.
using testrecords::Attachment;
using testrecords::Ghost;
using testrecords::Haunted;
using testrecords::MemberNote;
using testrecords::Photo;
using testrecords::Squad;
using testrecords::SquadMember;

class LocalDbRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    auto& client = zym::ZymDataClient::client();
    auto provider = std::make_shared<zym::ZymDataProvider>();
    client.registerDataItem(std::make_shared<Squad>(), provider);
    client.registerDataItem(std::make_shared<SquadMember>(), provider);
    client.registerDataItem(std::make_shared<MemberNote>(), provider);
    client.registerDataItem(std::make_shared<Attachment>(), provider);
    client.registerDataItem(std::make_shared<Photo>(), provider);
    client.registerDataItem(std::make_shared<Haunted>(), provider);
  }

  // A store on the test's directory, initialised; each call is a new instance, as after a
  // restart of the program.
  [[nodiscard]] std::unique_ptr<zym::ZymLocalDb> openStore() {
    auto store = std::make_unique<zym::ZymLocalDb>(
        zym::LocalDbOptions{dir_.path(), [this] { return nowMs_; }});
    testsupport::runTask(store->init());
    return store;
  }
  [[nodiscard]] QString file(const QString& collection) const {
    return dir_.path() + collection + QStringLiteral(".sqlite");
  }

  static std::shared_ptr<Squad> squad(const QString& id, const QString& name, int rank) {
    auto item = std::make_shared<Squad>();
    if (!id.isEmpty()) {
      item->setId(id);
    }
    item->setFieldValue("name", name);
    item->setFieldValue("rank", rank);
    return item;
  }
  static std::shared_ptr<SquadMember> member(const QString& name, int number) {
    auto row = std::make_shared<SquadMember>();
    row->setFieldValue("name", name);
    row->setFieldValue("number", number);
    return row;
  }

  static void post(zym::ZymLocalDb& store, zym::ZymRecordList items) {
    testsupport::runTask(store.postItems(std::move(items)));
  }
  static zym::ZymRecordList request(
      zym::ZymLocalDb& store, zym::ZymDataRequestParams params = zym::ZymDataRequestParams()) {
    return testsupport::runTask(store.requestItems(std::make_shared<Squad>(), std::move(params)));
  }
  // The one squad stored; throws (failing the test) when there is not exactly one.
  static std::shared_ptr<Squad> onlySquad(zym::ZymLocalDb& store) {
    const zym::ZymRecordList items = request(store);
    if (items.size() != 1) {
      throw std::runtime_error("expected one squad, found " + std::to_string(items.size()));
    }
    return std::dynamic_pointer_cast<Squad>(items[0]);
  }
  static QStringList idsOf(const zym::ZymRecordList& items) {
    QStringList ids;
    for (const auto& item : items) {
      ids.append(item->id());
    }
    return ids;
  }
  static QStringList namesOf(const zym::ZymRecordList& items) {
    QStringList names;
    for (const auto& item : items) {
      names.append(item->stringValue("name"));
    }
    return names;
  }
  static QStringList storedIds(zym::ZymLocalDb& store, const QString& table) {
    QStringList ids;
    for (const auto& record : testsupport::runTask(store.getTable(table)).readAll()) {
      ids.append(record.id);
    }
    return ids;
  }

  testsupport::ScopedDataContext dataContext_;
  QTemporaryDir dir_;
  qint64 nowMs_ = 5'000'000;
};

}  // namespace localdbtest
