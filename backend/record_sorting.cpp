#include "backend/record_sorting.h"

#include "backend/record_types.h"
#include "data_framework/query/zym_sorting.h"
#include "data_framework/records/zym_data_field.h"

#include <algorithm>

namespace backend {

namespace {

using zym::ZymValue;

int sign(auto order) { return order < 0 ? -1 : (order > 0 ? 1 : 0); }

int compareValues(const ZymValue& a, const ZymValue& b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
  if (a.isNumber() && b.isNumber()) {
    if (a.isInt() && b.isInt()) return sign(*a.intIf() <=> *b.intIf());
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (a.isDateTime() && b.isDateTime()) {
    return sign(a.dateTimeIf()->microsecondsSinceEpoch() <=>
                b.dateTimeIf()->microsecondsSinceEpoch());
  }
  if (a.isBool() && b.isBool())
    return static_cast<int>(*a.boolIf()) - static_cast<int>(*b.boolIf());
  if (a.kind() != b.kind()) return sign(static_cast<int>(a.kind()) <=> static_cast<int>(b.kind()));
  const QString x = a.toText();
  const QString y = b.toText();
  const int folded = x.compare(y, Qt::CaseInsensitive);
  return folded != 0 ? sign(folded) : sign(x.compare(y));
}

zym::ZymDataItemPtr storedReferent(const zym::ZymDataItem& holder, const zym::ZymDataField& field,
                                   const RecordStore& store) {
  const QString value = holder.stringValue(field.name());
  zym::ZymDataItemPtr referentType;
  QString id = value;
  if (field.kind() == zym::ZymFieldKind::reference) {
    referentType = record_types::prototype(
        static_cast<const zym::ZymDataBaseReferenceField&>(field).referentType());
  } else if (field.kind() == zym::ZymFieldKind::untypedReference) {
    id = value.section(QLatin1Char('.'), 0, 0);
    referentType = record_types::prototype(value.section(QLatin1Char('.'), 1));
  }
  if (!referentType || id.isEmpty()) return nullptr;
  const auto json = store.find(referentType->typeName(), id);
  if (!json) return nullptr;
  referentType->fromJson(*json);
  return referentType;
}

ZymValue keyValue(const ReadRow& row, const QString& path, const RecordStore& store) {
  if (!row.record) {
    const auto found = row.json.find(path.toStdString());
    return found == row.json.end() ? ZymValue() : ZymValue::fromJson(*found);
  }
  const QStringList segments = path.split(QLatin1Char('.'));
  zym::ZymDataItemPtr current = row.record;
  for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
    const zym::ZymDataField* field = current->findField(segments[i]);
    if (field == nullptr) return {};
    current = storedReferent(*current, *field, store);
    if (!current) return {};
  }
  if (current->findField(segments.last()) == nullptr) return {};
  return current->getFieldValue(segments.last(), /*allowNullValue=*/true);
}

}  // namespace

void sortRows(std::vector<ReadRow>& rows, const zym::ZymSorting& sorting,
              const RecordStore& store) {
  if (sorting.isEmpty() || rows.size() < 2) return;

  struct Keyed {
    std::vector<ZymValue> keys;
    ReadRow row;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(rows.size());
  for (ReadRow& row : rows) {
    Keyed entry{{}, std::move(row)};
    for (const zym::ZymSortingParam& param : sorting.params()) {
      entry.keys.push_back(keyValue(entry.row, param.name, store));
    }
    keyed.push_back(std::move(entry));
  }
  std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    for (std::size_t i = 0; i < sorting.params().size(); ++i) {
      int order = compareValues(a.keys[i], b.keys[i]);
      if (sorting.params()[i].direction == zym::ZymSortingDirection::descending) order = -order;
      if (order != 0) return order < 0;
    }
    return false;
  });
  rows.clear();
  for (Keyed& entry : keyed) rows.push_back(std::move(entry.row));
}

}  // namespace backend
