#include "data_framework/records/zym_data_field.h"

#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_date_format.h"
#include "data_framework/records/zym_date_helper.h"
#include "data_framework/records/zym_field_values.h"

#include <nlohmann/json.hpp>

namespace zym {

namespace {

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// The length of a trailing "+HH:MM", "+HHMM" or "+HH" zone offset after the date part, 0
// when there is none. The date part itself ("YYYY-MM-DD") holds hyphens, so an offset is
// only looked for after it.
qsizetype trailingOffsetLength(const QString& text) {
  const qsizetype dateEnd = text.indexOf(QLatin1Char('-'), 1) + 6;  // after "-MM-DD"
  for (const qsizetype length : {6, 5, 3}) {
    const qsizetype start = text.size() - length;
    if (start < dateEnd || start < 0) continue;
    const QChar sign = text[start];
    if (sign != u'+' && sign != u'-') continue;
    bool shape = true;
    for (qsizetype i = start + 1; i < text.size(); ++i) {
      const bool colonPlace = length == 6 && i == start + 3;
      if (colonPlace ? text[i] != u':' : !isDigit(text[i])) shape = false;
    }
    if (shape) return length;
  }
  return 0;
}

}  // namespace

ZymDataDateField::ZymDataDateField(QString name, bool hasDatePart, bool hasTimePart,
                                   QString presentation)
    : ZymDataField(std::move(name), std::move(presentation)),
      hasDatePart_(hasDatePart),
      hasTimePart_(hasTimePart) {}

ZymValue ZymDataDateField::defaultValue() const {
  return ZymValue(datetime::DateTime::local(1, 1, 1));
}

datetime::DateTime ZymDataDateField::parse(const QString& text) const {
  if (convertsZone()) return datetime::DateTime::parseIso(text).toLocal();
  // Date-only and time-only values are wall values held as UTC: a text without zone is
  // read as UTC, and an offset is dropped rather than allowed to move the calendar day.
  if (text.endsWith(QLatin1Char('Z')) || text.endsWith(QLatin1Char('z'))) {
    return datetime::DateTime::parseIso(text);
  }
  const qsizetype offset = trailingOffsetLength(text);
  return datetime::DateTime::parseIso(text.left(text.size() - offset) + QLatin1Char('Z'));
}

void ZymDataDateField::setValue(ZymFieldValues& values, ZymValue value) const {
  if (value.isNull()) {
    store(values, ZymValue(ZymDateHelper::minDate()));
    return;
  }
  if (const QString* text = value.stringIf()) {
    const QString trimmed = text->trimmed();
    store(values, ZymValue(trimmed.isEmpty() ? ZymDateHelper::minDate() : parse(trimmed)));
    return;
  }
  if (const datetime::DateTime* date = value.dateTimeIf()) {
    // What writing the date's ISO-8601 text would store, without the text.
    if (convertsZone()) {
      store(values, ZymValue(date->toLocal()));
    } else if (date->isUtc()) {
      store(values, value);
    } else {
      const datetime::CivilFields f = date->fields();
      store(values, ZymValue(datetime::DateTime::utc(f.year, f.month, f.day, f.hour, f.minute,
                                                     f.second, f.microsecond)));
    }
    return;
  }
  store(values, std::move(value));
}

nlohmann::ordered_json ZymDataDateField::convertToJson(const ZymValue& stored) const {
  const datetime::DateTime* date = stored.dateTimeIf();
  datetime::DateTime value =
      date != nullptr ? ZymDateHelper::clampToMinDate(*date) : ZymDateHelper::minDate();
  if (convertsZone()) value = value.toUtc();
  return value.toIsoStdString();
}

int ZymDataDateField::compareTo(const ZymDataItem& a, const ZymDataItem& b) const {
  const datetime::DateTime x = a.getFieldValue(name()).toDateTime();
  const datetime::DateTime y = b.getFieldValue(name()).toDateTime();
  if (x.isAfter(y)) return 1;
  if (y.isAfter(x)) return -1;
  return 0;
}

QString ZymDataDateField::formattedValue(const ZymDataItem& record,
                                         const QString& languageCode) const {
  const ZymValue value = record.getFieldValue(name());
  if (!value.isDateTime()) return {};
  return ZymDateFormat::dateFormat(*value.dateTimeIf(), languageCode);
}

}  // namespace zym
