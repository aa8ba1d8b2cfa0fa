#include "data_framework/records/zym_data_field.h"

#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_field_values.h"
#include "data_framework/records/zym_round_to_double.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace zym {

namespace {

int sign(std::int64_t value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int compareReals(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) {
    if (std::isnan(a) && std::isnan(b)) return 0;
    return std::isnan(a) ? 1 : -1;
  }
  if (a < b) return -1;
  if (a > b) return 1;
  // Negative zero sorts before zero.
  const bool aNegative = std::signbit(a);
  const bool bNegative = std::signbit(b);
  if (aNegative == bNegative) return 0;
  return aNegative ? -1 : 1;
}

int compareTexts(const ZymDataItem& a, const ZymDataItem& b, const QString& name) {
  return sign(QString::compare(a.getFieldValue(name).toText(), b.getFieldValue(name).toText(),
                               Qt::CaseSensitive));
}

}  // namespace

// ---- Base ------------------------------------------------------------------------------------

ZymDataField::ZymDataField(QString name, QString presentation)
    : name_(std::move(name)),
      utf8Name_(name_.toStdString()),
      presentation_(std::move(presentation)) {}

bool ZymDataField::isReferenceKind() const {
  switch (kind()) {
    case ZymFieldKind::reference:
    case ZymFieldKind::untypedReference:
    case ZymFieldKind::enumReference:
    case ZymFieldKind::referenceList:
      return true;
    default:
      return false;
  }
}

void ZymDataField::store(ZymFieldValues& values, ZymValue value) const {
  values.set(*this, std::move(value));
}

void ZymDataField::setValue(ZymFieldValues& values, ZymValue value) const {
  store(values, std::move(value));
  values.unmarkUnrequested(name_);
}

void ZymDataField::setEmpty(ZymFieldValues& values) const { values.markUnrequested(name_); }

nlohmann::ordered_json ZymDataField::convertToJson(const ZymValue& stored) const {
  return stored.toJson();
}

int ZymDataField::compareTo(const ZymDataItem& a, const ZymDataItem& b) const {
  return compareTexts(a, b, name_);
}

QString ZymDataField::formattedValue(const ZymDataItem& record, const QString&) const {
  return record.getFieldValue(name_).toText();
}

// ---- String ----------------------------------------------------------------------------------

ZymDataStringField::ZymDataStringField(QString name, int maxLength, QString presentation)
    : ZymDataField(std::move(name), std::move(presentation)), maxLength_(maxLength) {}

ZymValue ZymDataStringField::defaultValue() const { return ZymValue(QString()); }

int ZymDataStringField::compareTo(const ZymDataItem& a, const ZymDataItem& b) const {
  return compareTexts(a, b, name());
}

// ---- Int -------------------------------------------------------------------------------------

ZymValue ZymDataIntField::defaultValue() const { return ZymValue(0); }

void ZymDataIntField::setValue(ZymFieldValues& values, ZymValue value) const {
  if (value.isNull()) {
    value = ZymValue(0);
  } else if (const QString* text = value.stringIf()) {
    bool ok = false;
    const qlonglong parsed = text->trimmed().toLongLong(&ok);
    value = ZymValue(ok ? parsed : 0);
  }
  store(values, std::move(value));
}

int ZymDataIntField::compareTo(const ZymDataItem& a, const ZymDataItem& b) const {
  const std::int64_t x = a.getFieldValue(name()).toInt();
  const std::int64_t y = b.getFieldValue(name()).toInt();
  return x < y ? -1 : (x > y ? 1 : 0);
}

// ---- Double ----------------------------------------------------------------------------------

ZymDataDoubleField::ZymDataDoubleField(QString name, int decimals, QString presentation)
    : ZymDataField(std::move(name), std::move(presentation)), decimals_(decimals) {}

ZymValue ZymDataDoubleField::defaultValue() const { return ZymValue(0.0); }

void ZymDataDoubleField::setValue(ZymFieldValues& values, ZymValue value) const {
  double stored = 0.0;
  if (const QString* text = value.stringIf()) {
    bool ok = false;
    const double parsed = text->trimmed().toDouble(&ok);
    stored = ok ? zymRoundToDouble(parsed, decimals_) : 0.0;
  } else if (const double* real = value.doubleIf()) {
    stored = zymRoundToDouble(*real, decimals_);
  } else if (const std::int64_t* integer = value.intIf()) {
    stored = static_cast<double>(*integer);
  }
  store(values, ZymValue(stored));
}

nlohmann::ordered_json ZymDataDoubleField::convertToJson(const ZymValue& stored) const {
  if (const std::int64_t* integer = stored.intIf()) return static_cast<double>(*integer);
  if (const QString* text = stored.stringIf()) {
    bool ok = false;
    const double parsed = text->trimmed().toDouble(&ok);
    if (!ok) {
      throw std::invalid_argument(
          QStringLiteral("%1: \"%2\" is not a number").arg(name(), *text).toStdString());
    }
    return parsed;
  }
  return stored.toJson();
}

int ZymDataDoubleField::compareTo(const ZymDataItem& a, const ZymDataItem& b) const {
  return compareReals(a.getFieldValue(name()).toDouble(), b.getFieldValue(name()).toDouble());
}

// ---- Binary ----------------------------------------------------------------------------------

ZymValue ZymDataBinaryField::defaultValue() const { return ZymValue(QByteArray()); }

void ZymDataBinaryField::setValue(ZymFieldValues& values, ZymValue value) const {
  if (const QString* text = value.stringIf()) {
    store(values, ZymValue(QByteArray::fromBase64(text->toLatin1())));
  } else if (value.isBytes()) {
    store(values, std::move(value));
  } else if (const nlohmann::ordered_json* json = value.jsonIf(); json && json->is_array()) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(json->size()));
    for (const auto& element : *json) {
      bytes.append(static_cast<char>(element.is_number_integer() ? element.get<int>() : 0));
    }
    store(values, ZymValue(bytes));
  }
  // Anything else (null included) leaves the field as it was.
}

nlohmann::ordered_json ZymDataBinaryField::convertToJson(const ZymValue& stored) const {
  if (const QByteArray* bytes = stored.bytesIf()) return bytes->toBase64().toStdString();
  return stored.toJson();
}

int ZymDataBinaryField::compareTo(const ZymDataItem& a, const ZymDataItem& b) const {
  // Byte arrays compare by identity: equal only when both hold the same shared data.
  const QByteArray x = a.getFieldValue(name()).toBytes();
  const QByteArray y = b.getFieldValue(name()).toBytes();
  const auto px = reinterpret_cast<std::uintptr_t>(x.constData());
  const auto py = reinterpret_cast<std::uintptr_t>(y.constData());
  return px < py ? -1 : (px > py ? 1 : 0);
}

// ---- Bool ------------------------------------------------------------------------------------

ZymValue ZymDataBoolField::defaultValue() const { return ZymValue(false); }

int ZymDataBoolField::compareTo(const ZymDataItem& a, const ZymDataItem& b) const {
  const bool x = a.getFieldValue(name()).toBool();
  const bool y = b.getFieldValue(name()).toBool();
  if (x == y) return 0;
  return x ? 1 : -1;
}

}  // namespace zym
