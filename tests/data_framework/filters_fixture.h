#pragma once

// Record types and a registry set-up shared by the filter and request-parameter tests.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <ostream>

#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_enum.h"
#include "tests/support/scoped_data_context.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace filters_fixture {

class FilterStatus final : public zym::ZymEnum {
 public:
  using ZymEnum::ZymEnum;
  static std::shared_ptr<FilterStatus> none() { return make<FilterStatus>(0, "None"); }
  static std::shared_ptr<FilterStatus> active() { return make<FilterStatus>(1, "Active"); }
  static std::shared_ptr<FilterStatus> archived() { return make<FilterStatus>(2, "Archived"); }
  void initialize() override { setAllValues<FilterStatus>({none(), active(), archived()}); }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("FilterStatus"); }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override { return none(); }
};

class FilterCity final : public zym::ZymDataItem {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("name"));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("FilterCity"); }
  [[nodiscard]] QString apiRequestItems() const override {
    return QStringLiteral("/Api/FilterCity");
  }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override {
    return std::make_shared<FilterCity>();
  }
  [[nodiscard]] QString id() const override { return stringValue(QStringLiteral("id")); }
  [[nodiscard]] QString toString() const override { return stringValue(QStringLiteral("name")); }
};

// One field of every kind a filter compares.
class FilterTeam final : public zym::ZymDataItem {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("name"));
    addField(std::make_shared<zym::ZymDataStringField>("note"));
    addField(std::make_shared<zym::ZymDataStringField>("comment"));
    addField(std::make_shared<zym::ZymDataIntField>("rank"));
    addField(std::make_shared<zym::ZymDataDoubleField>("rating"));
    addField(std::make_shared<zym::ZymDataBoolField>("active"));
    addField(std::make_shared<zym::ZymDataDateField>("founded"));
    addField(
        std::make_shared<zym::ZymDataReferenceField>("cityId", zym::ZymItemType::of<FilterCity>()));
    addField(std::make_shared<zym::ZymDataEnumReferenceField>(
        "status", zym::ZymItemType::of<FilterStatus>()));
    addField(std::make_shared<zym::ZymDataUntypedReferenceField>(
        "owner", zym::ZymItemType::of<FilterCity>()));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("FilterTeam"); }
  [[nodiscard]] QString apiRequestItems() const override {
    return QStringLiteral("/Api/FilterTeam");
  }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override {
    return std::make_shared<FilterTeam>();
  }
  [[nodiscard]] QString id() const override { return stringValue(QStringLiteral("id")); }
};

// Registers the types from scratch for every test.
class FiltersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& client = zym::ZymDataClient::client();
    auto provider = std::make_shared<zym::ZymDataProvider>();
    client.registerDataItem(std::make_shared<FilterStatus>(), provider);
    client.registerDataItem(std::make_shared<FilterCity>(), provider);
    client.registerDataItem(std::make_shared<FilterTeam>(), provider);
  }

  testsupport::ScopedDataContext dataContext_;

  static std::shared_ptr<FilterCity> city(const QString& id, const QString& name,
                                          bool cached = true) {
    auto record = std::make_shared<FilterCity>();
    record->setFieldValue("id", id);
    record->setFieldValue("name", name);
    if (cached) zym::ZymDataClient::client().addItemToCache(record);
    return record;
  }

  static std::shared_ptr<FilterTeam> team(const QString& id, const QString& name = "Red Lions",
                                          std::int64_t rank = 5) {
    auto record = std::make_shared<FilterTeam>();
    record->setFieldValue("id", id);
    record->setFieldValue("name", name);
    record->setFieldValue("rank", rank);
    return record;
  }
};

}  // namespace filters_fixture
