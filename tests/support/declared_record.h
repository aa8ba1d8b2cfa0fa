#pragma once

#include "data_framework/records/zym_data_item.h"

#include <memory>

namespace testsupport {

// A record type declared the way the generated declarations do it: endpoint "/Api/<type>",
// a factory of its own class, the primary key field as id. A test type adds its fields in
// initialize() and its name in typeName().
template <class Self>
class DeclaredRecord : public zym::ZymDataItem {
 public:
  [[nodiscard]] QString apiRequestItems() const override {
    return QStringLiteral("/Api/") + typeName();
  }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override {
    return std::make_shared<Self>();
  }
  [[nodiscard]] QString id() const override {
    const QString key = primaryKeyField();
    return key.isEmpty() ? QString() : stringValue(key);
  }
};

}  // namespace testsupport
