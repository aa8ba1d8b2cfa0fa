#include "controls/zym_data_group.h"

#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_date_format.h"
#include "platform/runtime/debug_print.h"

#include <QDebug>
#include <QLocale>

#include <algorithm>
#include <stdexcept>

namespace zym {

namespace {

QString& languageCodeSlot() {
  static QString code;
  return code;
}

QString patternOf(PartOfDate part) {
  switch (part) {
    case PartOfDate::second:
      return QStringLiteral("HH:mm:ss dd.MM.yyyy");
    case PartOfDate::minute:
      return QStringLiteral("HH:mm dd.MM.yyyy");
    case PartOfDate::hour:
      return QStringLiteral("HH dd.MM.yyyy");
    case PartOfDate::day:
      return QStringLiteral("dd.MM.yyyy");
    case PartOfDate::month:
      return QStringLiteral("MM.yyyy");
    case PartOfDate::year:
      return QStringLiteral("yyyy");
  }
  return QStringLiteral("dd.MM.yyyy");
}

// Items of one calendar day share a key; other kinds group by the value itself.
ZymValue groupKeyOf(const ZymDataItem& item, const QString& fieldName) {
  const ZymDataField* field = item.findField(fieldName);
  if (field && field->kind() == ZymFieldKind::date) {
    return ZymDateFormat::dateFormat(item.dateValue(fieldName), dataGroupLanguageCode(),
                                     QStringLiteral("dd.MM.yyyy"));
  }
  return item.getFieldValue(fieldName);
}

}  // namespace

QString dataGroupLanguageCode() {
  const QString& code = languageCodeSlot();
  return code.isEmpty() ? QLocale().name().section(QLatin1Char('_'), 0, 0) : code;
}

void setDataGroupLanguageCode(const QString& code) { languageCodeSlot() = code; }

ZymValue DataGroup::groupValue() const {
  if (items_.empty() || !items_.front()) {
    return {};
  }
  try {
    const ZymDataItem& first = *items_.front();
    const ZymDataField* field = first.findField(fieldName_);
    if (!field) {
      return {};
    }
    switch (field->kind()) {
      case ZymFieldKind::reference:
      case ZymFieldKind::untypedReference:
      case ZymFieldKind::enumReference:
        return first.getReferentOrNull(fieldName_);
      case ZymFieldKind::boolean:
      case ZymFieldKind::string:
      case ZymFieldKind::integer:
      case ZymFieldKind::real:
      case ZymFieldKind::date:
        return first.getFieldValue(fieldName_);
      default:
        return {};
    }
  } catch (const std::exception& error) {
    // A referent of an unregistered type and the like: the group shows without a value.
    runtime::debugPrint(
        QStringLiteral("[zym_data_group] %1: %2").arg(fieldName_, QString::fromUtf8(error.what())));
    return {};
  }
}

QString DataGroup::groupName() const {
  try {
    const ZymValue value = groupValue();
    if (value.isNull()) {
      return {};
    }
    if (const auto* date = value.dateTimeIf(); date && partOfDate_) {
      return ZymDateFormat::dateFormat(*date, dataGroupLanguageCode(), patternOf(*partOfDate_));
    }
    return value.toText();
  } catch (const std::exception& error) {
    // The heading says so rather than hiding the group.
    runtime::debugPrint(
        QStringLiteral("[zym_data_group] %1: %2").arg(fieldName_, QString::fromUtf8(error.what())));
    return QStringLiteral("error");
  }
}

DataGroupList::DataGroupList(std::vector<DataGroup> groups, bool needDivider)
    : needDivider_(needDivider), groups_(std::move(groups)) {
  int running = 0;
  for (const DataGroup& group : groups_) {
    const int count = static_cast<int>(group.items().size());
    const int first = running;
    ranges_.emplace_back(first, needDivider_ ? first + count : first + count - 1);
    running += count + (needDivider_ ? 1 : 0);
  }
  length_ = running;
}

DataGroupElement DataGroupList::getElemet(int position) const {
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const auto [first, last] = ranges_[i];
    if (position < first || position > last) {
      continue;
    }
    const DataGroup& group = groups_[i];
    if (needDivider_ && position == first) {
      return {&group, true, group.groupValue()};
    }
    const int index = position - first - (needDivider_ ? 1 : 0);
    return {&group, false, group.items()[static_cast<std::size_t>(index)]};
  }
  throw std::out_of_range(QStringLiteral("index %1 out of range").arg(position).toStdString());
}

std::vector<DataGroup> groupsByFieldName(const ZymRecordList& items, const QString& fieldName) {
  ZymRecordList taken;
  std::vector<ZymValue> keys;
  std::vector<ZymRecordList> members;
  for (const ZymDataItemPtr& item : items) {
    if (!item) {
      continue;
    }
    const auto same =
        std::find_if(taken.cbegin(), taken.cend(),
                     [&item](const ZymDataItemPtr& other) { return *other == *item; });
    if (same != taken.cend()) {
      // A page that overlaps the previous one repeats items; show each once.
      qDebug().noquote() << QStringLiteral("\x1b[33mDouble Item %1 & %2 - %3\x1b[0m")
                                .arg(same - taken.cbegin() + 1)
                                .arg(taken.size() + 1)
                                .arg(item->toString());
      continue;
    }
    taken.push_back(item);
    const ZymValue key = groupKeyOf(*item, fieldName);
    const auto found = std::find(keys.cbegin(), keys.cend(), key);
    if (found == keys.cend()) {
      keys.push_back(key);
      members.push_back({item});
    } else {
      members[static_cast<std::size_t>(found - keys.cbegin())].push_back(item);
    }
  }
  std::vector<DataGroup> groups;
  groups.reserve(members.size());
  for (ZymRecordList& group : members) {
    groups.emplace_back(std::move(group), fieldName, PartOfDate::day);
  }
  return groups;
}

DataGroupList dataGroupsOf(const ZymRecordList& items, const std::optional<QString>& fieldName) {
  if (!fieldName) {
    return DataGroupList({DataGroup(items, QString())});
  }
  return DataGroupList(groupsByFieldName(items, *fieldName), true);
}

}  // namespace zym
