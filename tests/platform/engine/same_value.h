#pragma once

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace enginetest {

// Equality that also demands the same type at every level: QVariant's own == treats int
// and qlonglong (and 1 and 1.0) as equal, which would hide a codec that mixes them up.
inline ::testing::AssertionResult sameValue(const QVariant& expected, const QVariant& actual,
                                            const QString& path = QStringLiteral("$")) {
  if (expected.typeId() != actual.typeId()) {
    return ::testing::AssertionFailure()
           << path.toStdString() << ": type " << actual.metaType().name() << ", expected "
           << expected.metaType().name();
  }
  switch (expected.typeId()) {
    case QMetaType::UnknownType:
      return ::testing::AssertionSuccess();
    case QMetaType::Double: {
      // Bit for bit, so that -0.0 and NaN count.
      if (std::bit_cast<uint64_t>(expected.toDouble()) !=
          std::bit_cast<uint64_t>(actual.toDouble())) {
        return ::testing::AssertionFailure() << path.toStdString() << ": " << actual.toDouble()
                                             << ", expected " << expected.toDouble();
      }
      return ::testing::AssertionSuccess();
    }
    case QMetaType::QVariantList: {
      const QVariantList want = expected.toList();
      const QVariantList got = actual.toList();
      if (want.size() != got.size()) {
        return ::testing::AssertionFailure()
               << path.toStdString() << ": " << got.size() << " items, expected " << want.size();
      }
      for (qsizetype i = 0; i < want.size(); ++i) {
        if (auto item = sameValue(want[i], got[i], QStringLiteral("%1[%2]").arg(path).arg(i));
            !item) {
          return item;
        }
      }
      return ::testing::AssertionSuccess();
    }
    case QMetaType::QVariantMap: {
      const QVariantMap want = expected.toMap();
      const QVariantMap got = actual.toMap();
      if (want.keys() != got.keys()) {
        return ::testing::AssertionFailure()
               << path.toStdString() << ": keys " << got.keys().join(',').toStdString()
               << ", expected " << want.keys().join(',').toStdString();
      }
      for (auto it = want.cbegin(); it != want.cend(); ++it) {
        if (auto item = sameValue(it.value(), got.value(it.key()), path + '.' + it.key()); !item) {
          return item;
        }
      }
      return ::testing::AssertionSuccess();
    }
    default:
      if (expected != actual) {
        return ::testing::AssertionFailure()
               << path.toStdString() << ": " << actual.toString().left(40).toStdString()
               << ", expected " << expected.toString().left(40).toStdString();
      }
      return ::testing::AssertionSuccess();
  }
}

}  // namespace enginetest
