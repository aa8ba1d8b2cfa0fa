#pragma once

#include "data_framework/records/zym_data_item.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

namespace backend {

// What the server knows of a server type name through the record types registered in the
// data client of the current context (the server's own while it handles a request): its
// fields, primary key and referents. Types nobody registered are plain JSON maps keyed by "id".
namespace record_types {

// A new empty record of the type registered under the server type name; null when none is.
[[nodiscard]] zym::ZymDataItemPtr prototype(const QString& typeName);
// A new empty record of a registered type; null when it is not registered.
[[nodiscard]] zym::ZymDataItemPtr prototype(const zym::ZymItemType& type);
// The primary key field name; "id" for types not registered.
[[nodiscard]] QString primaryKeyField(const QString& typeName);
// The stored id of a record map ("" when absent; numbers as their digits).
[[nodiscard]] QString idOf(const nlohmann::ordered_json& record, const QString& primaryKey);
// A typed record filled from a stored map; null when the type is not registered.
[[nodiscard]] zym::ZymDataItemPtr makeRecord(const QString& typeName,
                                             const nlohmann::ordered_json& record);
// The server type name of an object-API path's type part: the registered type whose items
// endpoint is "/Api/<name>", else <name> itself.
[[nodiscard]] QString typeNameOfEndpoint(const QString& endpoint);
// The field a dotted path ends in, walking typed references and table parts from the type
// of `start`; null when a segment names no field or the walk leaves the typed records.
[[nodiscard]] const zym::ZymDataField* leafField(const zym::ZymDataItem& start,
                                                 const QString& path);
// "TeamItem" -> "teamItem": the key of referenced records in a read's answer.
[[nodiscard]] QString answerKey(const QString& typeName);

}  // namespace record_types
}  // namespace backend
