#pragma once

#include "data_framework/records/zym_data_item.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zym {

class ZymEnum;
using ZymEnumPtr = std::shared_ptr<ZymEnum>;

// The values of one enumeration type, in the order its initialize put them.
class ZymEnumValues final {
 public:
  // Makes a value object of the type, with an empty name, for an integer that is no member.
  using UnnamedMaker = ZymEnumPtr (*)(std::int64_t value);

  void add(ZymEnumPtr value);
  [[nodiscard]] ZymEnumPtr find(std::int64_t value) const;
  [[nodiscard]] const std::vector<ZymEnumPtr>& values() const { return values_; }
  [[nodiscard]] UnnamedMaker unnamedMaker() const { return unnamedMaker_; }
  void setUnnamedMaker(UnnamedMaker maker) { unnamedMaker_ = maker; }

 private:
  std::vector<ZymEnumPtr> values_;
  UnnamedMaker unnamedMaker_ = nullptr;
};

// Base of every enumeration type: a value is a record (so enumeration types register and
// look up like record types) with the server's integer and a name in the current language.
// An enumeration type derives from ZymEnum, has a member of value 0, and its initialize
// stores all its values with setAllValues:
//
//   class TestStatus final : public zym::ZymEnum {
//    public:
//     using ZymEnum::ZymEnum;
//     static std::shared_ptr<TestStatus> none() { return make<TestStatus>(0, "None"); }
//     static std::shared_ptr<TestStatus> active() { return make<TestStatus>(1, "Active"); }
//     void initialize() override { setAllValues<TestStatus>({none(), active()}); }
//     QString typeName() const override { return QStringLiteral("TestStatus"); }
//     zym::ZymDataItemPtr getNewObject() const override { return none(); }
//   };
class ZymEnum : public ZymDataItem {
 public:
  ZymEnum() = default;
  ZymEnum(std::int64_t value, QString name) : value_(value), name_(std::move(name)) {}

  [[nodiscard]] std::int64_t value() const { return value_; }
  [[nodiscard]] const QString& name() const { return name_; }

  [[nodiscard]] QString toString() const override { return name_; }
  [[nodiscard]] bool equal(const ZymDataItem& other) const override;
  [[nodiscard]] std::size_t hashCode() const override;

  // The value object of the type for the integer; the type's value 0 for an integer that
  // is no member. Throws for a type that was never initialised, or without a value 0.
  [[nodiscard]] static ZymEnumPtr fromValue(const ZymItemType& type, std::int64_t value);
  template <class T>
  [[nodiscard]] static std::shared_ptr<T> fromValue(std::int64_t value) {
    return std::static_pointer_cast<T>(fromValue(ZymItemType::of<T>(), value));
  }
  // What a stored integer reads as: as fromValue, except that an enumeration without a
  // value 0 gives an integer that is no member as a value object of its own with an empty
  // name (a new record holds 0 whatever its enumeration). Throws only for a type that was
  // never initialised.
  [[nodiscard]] static ZymEnumPtr fromStoredValue(const ZymItemType& type, std::int64_t value);
  // All value objects of this value's own type.
  [[nodiscard]] std::vector<ZymEnumPtr> getAll() const;
  [[nodiscard]] static const ZymEnumValues& allOf(const ZymItemType& type);
  [[nodiscard]] static std::vector<ZymEnumPtr> allValuesOf(const ZymItemType& type);
  [[nodiscard]] static bool hasValues(const ZymItemType& type);

 protected:
  template <class T>
  [[nodiscard]] static std::shared_ptr<T> make(std::int64_t value, const QString& name) {
    return std::make_shared<T>(value, name);
  }
  // Replaces the values of type T.
  template <class T>
  static void setAllValues(std::vector<std::shared_ptr<T>> values) {
    ZymEnumValues all;
    for (auto& value : values) all.add(std::move(value));
    all.setUnnamedMaker([](std::int64_t value) -> ZymEnumPtr { return make<T>(value, QString()); });
    storeValues(ZymItemType::of<T>(), std::move(all));
  }
  static void storeValues(const ZymItemType& type, ZymEnumValues values);

 private:
  std::int64_t value_ = 0;
  QString name_;
};

}  // namespace zym
