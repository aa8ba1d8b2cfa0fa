#pragma once

#include "tests/support/declared_record.h"

// Record types for the local store's tests and a store on a fresh temporary directory.

#include "data_framework/db/zym_local_db.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_table.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace localdbtest {

template <class Self>
using Declared = testsupport::DeclaredRecord<Self>;

class Squad;

// A row without an owner field.
class MemberNote final : public Declared<MemberNote> {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("text"));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("MemberNote"); }
};

// A row with an owner field and a table part of its own.
class SquadMember final : public Declared<SquadMember> {
 public:
  void initialize() override;
  [[nodiscard]] QString typeName() const override { return QStringLiteral("SquadMember"); }
  [[nodiscard]] zym::ZymDataTable<MemberNote> notes() { return {*this, "notes"}; }
};

// Extensible: a row whose "extensionType" names a registered subtype comes back as it.
class Attachment : public Declared<Attachment> {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("name"));
    addField(std::make_shared<zym::ZymDataStringField>("extensionType"));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("Attachment"); }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override {
    return std::make_shared<Attachment>();
  }
  [[nodiscard]] bool isExtensible() const override { return true; }
  [[nodiscard]] QString extensionTypeField() const override {
    return QStringLiteral("extensionType");
  }
};

class Photo final : public Attachment {
 public:
  [[nodiscard]] QString typeName() const override { return QStringLiteral("Photo"); }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override {
    return std::make_shared<Photo>();
  }
};

class Squad final : public Declared<Squad> {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("name"));
    addField(std::make_shared<zym::ZymDataIntField>("rank"));
    addField(std::make_shared<zym::ZymDataDoubleField>("rating"));
    addField(std::make_shared<zym::ZymDataBoolField>("active"));
    addField(std::make_shared<zym::ZymDataDateField>("founded", true, false));
    addField(std::make_shared<zym::ZymDataReferenceListField>(
        "members", zym::ZymItemType::of<SquadMember>()));
    addField(std::make_shared<zym::ZymDataReferenceListField>(
        "attachments", zym::ZymItemType::of<Attachment>()));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("Squad"); }
  [[nodiscard]] zym::ZymDataTable<SquadMember> members() { return {*this, "members"}; }
  [[nodiscard]] zym::ZymDataTable<Attachment> attachments() { return {*this, "attachments"}; }
};

inline void SquadMember::initialize() {
  addField(std::make_shared<zym::ZymDataStringField>("id"), true);
  addField(std::make_shared<zym::ZymDataReferenceField>("ownerId", zym::ZymItemType::of<Squad>()));
  addField(std::make_shared<zym::ZymDataStringField>("name"));
  addField(std::make_shared<zym::ZymDataIntField>("number"));
  addField(std::make_shared<zym::ZymDataReferenceListField>("notes",
                                                            zym::ZymItemType::of<MemberNote>()));
}

// Never registered.
class Ghost final : public Declared<Ghost> {
 public:
  void initialize() override { addField(std::make_shared<zym::ZymDataStringField>("id"), true); }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("Ghost"); }
};

// A registered type whose table part has an unregistered row type.
class Haunted final : public Declared<Haunted> {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("name"));
    addField(std::make_shared<zym::ZymDataReferenceListField>("ghosts",
                                                              zym::ZymItemType::of<Ghost>()));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("Haunted"); }
};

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
  static zym::ZymRecordList request(zym::ZymLocalDb& store, zym::ZymDataRequestParams params = zym::ZymDataRequestParams()) {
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
