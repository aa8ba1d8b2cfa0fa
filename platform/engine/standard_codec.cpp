#include "platform/engine/standard_codec.h"

#include "platform/runtime/bounded_json.h"

#include <QVariantList>
#include <QVariantMap>

#include <cstring>
#include <limits>
#include <string>

namespace engine {
namespace {

enum Tag : quint8 {
  kNull = 0,
  kTrue = 1,
  kFalse = 2,
  kInt32 = 3,
  kInt64 = 4,
  kDouble = 6,
  kString = 7,
  kBytes = 8,
  kList = 12,
  kMap = 13,
};

template <typename T>
void writeRaw(QByteArray& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

void writeSize(QByteArray& out, qsizetype size) {
  if (size < 254) {
    out.append(static_cast<char>(size));
  } else if (size <= 0xffff) {
    out.append(static_cast<char>(254));
    writeRaw<quint16>(out, static_cast<quint16>(size));
  } else {
    if (size > std::numeric_limits<quint32>::max()) {
      throw CodecError("value too large for the channel codec");
    }
    out.append(static_cast<char>(255));
    writeRaw<quint32>(out, static_cast<quint32>(size));
  }
}

void writeAlignment(QByteArray& out, int alignment) {
  const qsizetype mod = out.size() % alignment;
  if (mod != 0) {
    out.append(alignment - mod, '\0');
  }
}

void writeInteger(QByteArray& out, qlonglong value) {
  if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
    out.append(static_cast<char>(kInt32));
    writeRaw<qint32>(out, static_cast<qint32>(value));
  } else {
    out.append(static_cast<char>(kInt64));
    writeRaw<qint64>(out, value);
  }
}

void requireBytes(const QByteArray& in, qsizetype pos, qsizetype count) {
  if (count < 0 || pos + count > in.size()) {
    throw CodecError("truncated channel message");
  }
}

template <typename T>
T readRaw(const QByteArray& in, qsizetype& pos) {
  requireBytes(in, pos, sizeof(T));
  T value;
  std::memcpy(&value, in.constData() + pos, sizeof(T));
  pos += sizeof(T);
  return value;
}

qsizetype readSize(const QByteArray& in, qsizetype& pos) {
  const auto first = readRaw<quint8>(in, pos);
  if (first < 254) {
    return first;
  }
  if (first == 254) {
    return readRaw<quint16>(in, pos);
  }
  return static_cast<qsizetype>(readRaw<quint32>(in, pos));
}

void readAlignment(qsizetype& pos, int alignment) {
  const qsizetype mod = pos % alignment;
  if (mod != 0) {
    pos += alignment - mod;
  }
}

// Messages come from plug-ins and the other side of a channel: reading recurses per level of
// lists and maps, so the nesting is bounded like that of JSON from outside, and a deeper
// message is malformed instead of a stack overflow.
constexpr int kMaxMessageDepth = runtime::kMaxJsonDepth;

QVariant readNested(const QByteArray& in, qsizetype& pos, int depth);

QVariant readList(const QByteArray& in, qsizetype& pos, int depth) {
  const qsizetype size = readSize(in, pos);
  requireBytes(in, pos, size);  // every element takes at least one byte
  QVariantList list;
  list.reserve(size);
  for (qsizetype i = 0; i < size; ++i) {
    list.append(readNested(in, pos, depth));
  }
  return list;
}

QVariant readMap(const QByteArray& in, qsizetype& pos, int depth) {
  const qsizetype size = readSize(in, pos);
  requireBytes(in, pos, size * 2);
  QVariantMap map;
  for (qsizetype i = 0; i < size; ++i) {
    const QVariant key = readNested(in, pos, depth);
    if (key.typeId() != QMetaType::QString) {
      throw CodecError("map key of the channel message is not text");
    }
    map.insert(key.toString(), readNested(in, pos, depth));
  }
  return map;
}

// One value at pos; `depth` counts the lists and maps around it.
QVariant readNested(const QByteArray& in, qsizetype& pos, int depth) {
  const auto tag = readRaw<quint8>(in, pos);
  switch (tag) {
    case kNull:
      return {};
    case kTrue:
      return true;
    case kFalse:
      return false;
    case kInt32:
      return static_cast<int>(readRaw<qint32>(in, pos));
    case kInt64:
      return static_cast<qlonglong>(readRaw<qint64>(in, pos));
    case kDouble:
      readAlignment(pos, 8);
      return readRaw<double>(in, pos);
    case kString: {
      const qsizetype size = readSize(in, pos);
      requireBytes(in, pos, size);
      QString text = QString::fromUtf8(in.constData() + pos, size);
      pos += size;
      return text;
    }
    case kBytes: {
      const qsizetype size = readSize(in, pos);
      requireBytes(in, pos, size);
      QByteArray bytes(in.constData() + pos, size);
      pos += size;
      return bytes;
    }
    case kList:
    case kMap:
      if (depth >= kMaxMessageDepth) {
        throw CodecError("channel message nests deeper than " + std::to_string(kMaxMessageDepth) +
                         " levels");
      }
      return tag == kList ? readList(in, pos, depth + 1) : readMap(in, pos, depth + 1);
    default:
      throw CodecError("unknown value tag " + std::to_string(tag) + " in channel message");
  }
}

}  // namespace

void StandardMessageCodec::writeValue(QByteArray& out, const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
      out.append(static_cast<char>(kNull));
      return;
    case QMetaType::Bool:
      out.append(static_cast<char>(value.toBool() ? kTrue : kFalse));
      return;
    case QMetaType::Int:
      out.append(static_cast<char>(kInt32));
      writeRaw<qint32>(out, value.toInt());
      return;
    case QMetaType::LongLong:
      out.append(static_cast<char>(kInt64));
      writeRaw<qint64>(out, value.toLongLong());
      return;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      writeInteger(out, value.toLongLong());
      return;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
      const qulonglong unsignedValue = value.toULongLong();
      if (unsignedValue > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
        throw CodecError("unsigned value does not fit in int64");
      }
      writeInteger(out, static_cast<qlonglong>(unsignedValue));
      return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
      out.append(static_cast<char>(kDouble));
      writeAlignment(out, 8);
      writeRaw<double>(out, value.toDouble());
      return;
    case QMetaType::QString: {
      const QByteArray utf8 = value.toString().toUtf8();
      out.append(static_cast<char>(kString));
      writeSize(out, utf8.size());
      out.append(utf8);
      return;
    }
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      out.append(static_cast<char>(kBytes));
      writeSize(out, bytes.size());
      out.append(bytes);
      return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
      const QVariantList list = value.toList();
      out.append(static_cast<char>(kList));
      writeSize(out, list.size());
      for (const QVariant& item : list) {
        writeValue(out, item);
      }
      return;
    }
    case QMetaType::QVariantMap: {
      const QVariantMap map = value.toMap();
      out.append(static_cast<char>(kMap));
      writeSize(out, map.size());
      for (auto it = map.cbegin(); it != map.cend(); ++it) {
        writeValue(out, it.key());
        writeValue(out, it.value());
      }
      return;
    }
    default:
      throw CodecError(std::string("unsupported value type for the channel codec: ") +
                       value.metaType().name());
  }
}

QVariant StandardMessageCodec::readValue(const QByteArray& in, qsizetype& pos) {
  return readNested(in, pos, 0);
}

QByteArray StandardMessageCodec::encode(const QVariant& value) {
  QByteArray out;
  writeValue(out, value);
  return out;
}

QVariant StandardMessageCodec::decode(const QByteArray& message) {
  qsizetype pos = 0;
  QVariant value = readValue(message, pos);
  if (pos != message.size()) {
    throw CodecError("trailing bytes after channel message");
  }
  return value;
}

}  // namespace engine
