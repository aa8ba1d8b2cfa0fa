#pragma once

#include "platform/engine/engine_export.h"

#include <QByteArray>
#include <QVariant>

#include <stdexcept>

namespace engine {

// A message that cannot be encoded (a value outside the codec's set) or decoded.
class ZELVARO_ENGINE_EXPORT CodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The binary codec of channel messages. Its value set, as QVariant:
//   null        QVariant() or std::nullptr_t
//   bool        bool
//   int32       int                (kept apart from int64 in both directions)
//   int64       qlonglong
//   double      double
//   text        QString
//   bytes       QByteArray
//   list        QVariantList
//   map         QVariantMap        (text keys)
// Other integer types are widened to the smallest of int32/int64 that holds them;
// any other type is refused with CodecError.
class ZELVARO_ENGINE_EXPORT StandardMessageCodec final {
 public:
  [[nodiscard]] static QByteArray encode(const QVariant& value);
  [[nodiscard]] static QVariant decode(const QByteArray& message);

  // Streaming forms used by the method codec: append one value / read one value at pos.
  static void writeValue(QByteArray& out, const QVariant& value);
  [[nodiscard]] static QVariant readValue(const QByteArray& in, qsizetype& pos);
};

}  // namespace engine
