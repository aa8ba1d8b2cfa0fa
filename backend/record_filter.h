#pragma once

#include "backend/record_store.h"
#include "data_framework/query/zym_data_compare.h"

#include <QString>

namespace backend {

// Prepares a filter for the records of one type. Local evaluation reads dotted paths
// ("teamId.name") through the client's cache, which the server must not touch; so each
// dotted condition is answered here from the stored referents and replaced by a condition
// on the first field: the reference In the ids of the referents that pass, or, for a
// table part, the primary key In the ids of the owners with a row that passes. A record
// whose referent is missing therefore fails, as a condition on nothing does.
class RecordFilter final {
 public:
  explicit RecordFilter(const RecordStore& store) : store_(store) {}

  [[nodiscard]] zym::ZymCompare resolvePaths(const zym::ZymCompare& filter,
                                             const zym::ZymDataItem& recordType) const;

 private:
  [[nodiscard]] zym::ZymCompareParam resolveParam(const zym::ZymCompareParam& param,
                                                  const zym::ZymDataItem& recordType) const;
  // The stored records of a type (made like `recordType`) that pass a one-condition filter.
  [[nodiscard]] QStringList passingIds(const zym::ZymDataItem& recordType, const QString& path,
                                       const zym::ZymCompareParam& param) const;
  [[nodiscard]] QStringList ownersWithPassingRow(const zym::ZymDataItem& ownerType,
                                                 const QString& tableField,
                                                 const zym::ZymDataItem& rowType,
                                                 const QString& path,
                                                 const zym::ZymCompareParam& param) const;

  const RecordStore& store_;
};

}  // namespace backend
