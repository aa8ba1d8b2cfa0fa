#pragma once

#include "data_framework/records/zym_field_list.h"
#include "data_framework/records/zym_item_type.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <functional>
#include <vector>

namespace zym {

class LocalDbTable;
class ZymDataReferenceListField;

// Finds the table of a server type name in the open collection.
using LocalDbTableOf = std::function<LocalDbTable(const QString& typeName)>;

// Records nest table parts within table parts; deeper than this is a cycle of rows.
inline constexpr int kLocalDbMaxNesting = 16;

// The server type name of a registered type: the name of its table. Throws a
// ZymDataException naming the type when it is not registered.
[[nodiscard]] QString localDbTableName(const ZymItemType& type);

// The table-part fields among a type's fields, in field-list order.
[[nodiscard]] std::vector<const ZymDataReferenceListField*> localDbTableParts(
    const ZymFieldList& fields);

// The fields a stored row was written with: those of the extension type its map names,
// when the declared row type is extensible and that type is registered, else the declared
// type's own.
[[nodiscard]] const ZymFieldList& localDbRowFields(const ZymItemType& declared,
                                                   const nlohmann::ordered_json& map);

}  // namespace zym
