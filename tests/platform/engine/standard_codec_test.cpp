#include "platform/engine/standard_codec.h"

#include "tests/platform/engine/same_value.h"

#include <QDate>
#include <QPointF>
#include <QStringList>
#include <QUrl>
#include <QVariantHash>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

namespace {

using engine::CodecError;
using engine::StandardMessageCodec;
using enginetest::sameValue;

QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int value : values) {
    out.append(static_cast<char>(value));
  }
  return out;
}

QString textOfBytes(qsizetype utf8Size) {
  // Two-byte characters, so that a length counted in characters instead of bytes shows.
  QString text(utf8Size / 2, QChar(0x00f6));
  if (utf8Size % 2) {
    text.append('x');
  }
  return text;
}

QByteArray bytesWithZeros(qsizetype size) {
  QByteArray out(size, '\0');
  for (qsizetype i = 0; i < size; i += 3) {
    out[i] = static_cast<char>(i % 251 + 1);
  }
  return out;
}

struct RoundTripCase {
  const char* name;
  QVariant value;
  std::optional<QVariant> expected;  // empty: the value itself
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class StandardCodecRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(StandardCodecRoundTrip, DecodesToTheSameValueAndType) {
  const RoundTripCase& c = GetParam();
  const QVariant expected = c.expected.value_or(c.value);
  EXPECT_TRUE(
      sameValue(expected, StandardMessageCodec::decode(StandardMessageCodec::encode(c.value))));
}

const qlonglong kTwoPow31 = qlonglong(1) << 31;

INSTANTIATE_TEST_SUITE_P(
    Values, StandardCodecRoundTrip,
    ::testing::Values(
        RoundTripCase{"null", QVariant(), {}},
        RoundTripCase{"nullptr", QVariant::fromValue(nullptr), QVariant()},
        RoundTripCase{"true", true, {}}, RoundTripCase{"false", false, {}},
        RoundTripCase{"int_zero", 0, {}},
        RoundTripCase{"int_max", std::numeric_limits<int>::max(), {}},
        RoundTripCase{"int_min", std::numeric_limits<int>::min(), {}},
        RoundTripCase{"int64_small_stays_int64", qlonglong(5), {}},
        RoundTripCase{"int64_two_pow_31", kTwoPow31, {}},
        RoundTripCase{"int64_below_int_min", -kTwoPow31 - 1, {}},
        RoundTripCase{"int64_max", std::numeric_limits<qlonglong>::max(), {}},
        RoundTripCase{"int64_min", std::numeric_limits<qlonglong>::min(), {}},
        RoundTripCase{"uint_small_widens_to_int", QVariant(5u), QVariant(5)},
        RoundTripCase{"uint_two_pow_31_widens_to_int64", QVariant(2147483648u),
                      QVariant(kTwoPow31)},
        RoundTripCase{"ulonglong_fitting_int64", QVariant(qulonglong(kTwoPow31)),
                      QVariant(kTwoPow31)},
        RoundTripCase{"double", 3.25, {}}, RoundTripCase{"double_negative_zero", -0.0, {}},
        RoundTripCase{"double_infinity", std::numeric_limits<double>::infinity(), {}},
        RoundTripCase{"double_nan", std::numeric_limits<double>::quiet_NaN(), {}},
        RoundTripCase{"float_widens_to_double", QVariant(1.5f), QVariant(1.5)},
        RoundTripCase{"empty_text", QString(""), {}},
        RoundTripCase{"text_unicode", QStringLiteral(u"Mal\u00f8 \u26bd \U0001F3C6"), {}},
        RoundTripCase{"text_253_bytes", textOfBytes(253), {}},
        RoundTripCase{"text_254_bytes", textOfBytes(254), {}},
        RoundTripCase{"text_65535_bytes", textOfBytes(65535), {}},
        RoundTripCase{"text_65536_bytes", textOfBytes(65536), {}},
        RoundTripCase{"empty_bytes", QByteArray(), {}},
        RoundTripCase{"bytes_with_zeros", QByteArray("\0a\0\0b\0", 6), {}},
        RoundTripCase{"bytes_70000", bytesWithZeros(70000), {}},
        RoundTripCase{"empty_list", QVariantList{}, {}},
        RoundTripCase{"empty_map", QVariantMap{}, {}},
        RoundTripCase{"string_list_becomes_list", QStringList{"a", "b"},
                      QVariantList{QString("a"), QString("b")}},
        RoundTripCase{"doubles_after_odd_offsets",
                      QVariantList{true, 1.5, QByteArray("abc"), -2.75, QString("xy"), 1e300},
                      {}},
        RoundTripCase{"nested",
                      QVariantMap{{"int", 7},
                                  {"int64", qlonglong(7)},
                                  {"list", QVariantList{QVariant(), false, 0.5,
                                                        QVariantList{textOfBytes(300)},
                                                        QVariantMap{{"deep", kTwoPow31}}}},
                                  {"bytes", QByteArray("\0\1", 2)},
                                  {"", QString("empty key")}},
                      {}},
        RoundTripCase{"long_text_inside_list", QVariantList{textOfBytes(70001), 9.5, 1}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StandardCodecWire, UsesTheStandardLayout) {
  // The layout is shared with other implementations of the codec, so it is pinned byte for
  // byte where a round trip alone would not notice a symmetric mistake.
  const QByteArray oneAndAHalf = bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf8, 0x3f});
  EXPECT_EQ(StandardMessageCodec::encode(1), bytes({0x03, 0x01, 0x00, 0x00, 0x00}));
  EXPECT_EQ(StandardMessageCodec::encode(qlonglong(1)),
            bytes({0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
  // The double's payload starts at a multiple of 8 from the start of the message.
  EXPECT_EQ(StandardMessageCodec::encode(QVariantList{true, 1.5}),
            bytes({0x0c, 0x02, 0x01, 0x06, 0x00, 0x00, 0x00, 0x00}) + oneAndAHalf);
  EXPECT_EQ(StandardMessageCodec::encode(QString(253, 'a')).left(2), bytes({0x07, 0xfd}));
  EXPECT_EQ(StandardMessageCodec::encode(QString(254, 'a')).left(4),
            bytes({0x07, 0xfe, 0xfe, 0x00}));
  EXPECT_EQ(StandardMessageCodec::encode(QString(65535, 'a')).left(4),
            bytes({0x07, 0xfe, 0xff, 0xff}));
  EXPECT_EQ(StandardMessageCodec::encode(QString(65536, 'a')).left(6),
            bytes({0x07, 0xff, 0x00, 0x00, 0x01, 0x00}));
  EXPECT_EQ(StandardMessageCodec::encode(QVariantMap{{"k", QVariant()}}),
            bytes({0x0d, 0x01, 0x07, 0x01, 'k', 0x00}));
}

struct UnsupportedCase {
  const char* name;
  QVariant value;
};

void PrintTo(const UnsupportedCase& c, std::ostream* os) { *os << c.name; }

class StandardCodecUnsupported : public ::testing::TestWithParam<UnsupportedCase> {};

TEST_P(StandardCodecUnsupported, ThrowsCodecError) {
  EXPECT_THROW((void)StandardMessageCodec::encode(GetParam().value), CodecError);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StandardCodecUnsupported,
    ::testing::Values(UnsupportedCase{"date", QDate(2024, 5, 1)},
                      UnsupportedCase{"point", QPointF(1, 2)},
                      UnsupportedCase{"url", QUrl("https://example.org")},
                      UnsupportedCase{"hash_map", QVariantHash{{"a", 1}}},
                      UnsupportedCase{"ulonglong_above_int64",
                                      QVariant(std::numeric_limits<qulonglong>::max())},
                      UnsupportedCase{"inside_list", QVariantList{1, QDate(2024, 5, 1)}},
                      UnsupportedCase{"inside_map_in_list",
                                      QVariantList{QVariantMap{{"when", QDate(2024, 5, 1)}}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
  const char* name;
  QByteArray message;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class StandardCodecMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(StandardCodecMalformed, ThrowsCodecError) {
  EXPECT_THROW((void)StandardMessageCodec::decode(GetParam().message), CodecError);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StandardCodecMalformed,
    ::testing::Values(
        MalformedCase{"empty", QByteArray()}, MalformedCase{"unknown_tag_5", bytes({0x05})},
        MalformedCase{"unknown_tag_255", bytes({0xff})},
        MalformedCase{"int32_short", bytes({0x03, 0x01, 0x00, 0x00})},
        MalformedCase{"int64_short", bytes({0x04, 0, 0, 0, 0, 0, 0, 0})},
        MalformedCase{"double_without_payload", bytes({0x06, 0, 0, 0, 0, 0, 0, 0})},
        MalformedCase{"text_shorter_than_size", bytes({0x07, 0x05, 'a', 'b'})},
        MalformedCase{"size_254_cut", bytes({0x07, 0xfe, 0x01})},
        MalformedCase{"size_255_cut", bytes({0x08, 0xff, 0x01, 0x00, 0x00})},
        MalformedCase{"huge_size", bytes({0x08, 0xff, 0xff, 0xff, 0xff, 0xff, 'a'})},
        MalformedCase{"huge_list", bytes({0x0c, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00})},
        MalformedCase{"huge_map", bytes({0x0d, 0xff, 0xff, 0xff, 0xff, 0x7f, 0x00, 0x00})},
        MalformedCase{"list_missing_item", bytes({0x0c, 0x03, 0x00, 0x01})},
        MalformedCase{"map_key_not_text", bytes({0x0d, 0x01, 0x03, 1, 0, 0, 0, 0x00})},
        MalformedCase{"map_missing_value", bytes({0x0d, 0x01, 0x07, 0x01, 'k'})},
        MalformedCase{"trailing_bytes", bytes({0x00, 0x00})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StandardCodecMalformed, EveryCutOfAValidMessageThrows) {
  const QByteArray whole = StandardMessageCodec::encode(
      QVariantMap{{"a", QVariantList{1, qlonglong(2), 3.5, QString("text"), QByteArray("\0\0", 2)}},
                  {"b", QVariantMap{{"c", textOfBytes(300)}, {"d", true}}}});
  ASSERT_NO_THROW((void)StandardMessageCodec::decode(whole));
  for (qsizetype size = 0; size < whole.size(); ++size) {
    EXPECT_THROW((void)StandardMessageCodec::decode(whole.left(size)), CodecError)
        << "cut at " << size;
  }
}

// `levels` one-element lists around a null: [[[...null...]]].
QByteArray nestedLists(int levels) {
  QByteArray out;
  out.reserve(levels * 2 + 1);
  for (int i = 0; i < levels; ++i) {
    out.append(static_cast<char>(0x0c)).append(static_cast<char>(0x01));
  }
  out.append(static_cast<char>(0x00));
  return out;
}

int listDepth(QVariant value) {
  int depth = 0;
  while (value.typeId() == QMetaType::QVariantList) {
    ++depth;
    value = value.toList().value(0);
  }
  return depth;
}

TEST(StandardCodecNesting, ReadsNestingUpToTheBound) {
  const QVariant value = StandardMessageCodec::decode(nestedLists(512));
  EXPECT_EQ(listDepth(value), 512);
  EXPECT_EQ(StandardMessageCodec::encode(value), nestedLists(512));
}

TEST(StandardCodecNesting, DeeperMessagesAreMalformedNotAStackOverflow) {
  // 50,000 levels is about 100 KB: small for a channel, deep enough to overflow a recursion.
  for (const int levels : {513, 50'000}) {
    EXPECT_THROW((void)StandardMessageCodec::decode(nestedLists(levels)), CodecError) << levels;
  }
  // Maps count as levels too: a map {"k": <512 lists>} is one level too deep.
  const QByteArray map = bytes({0x0d, 0x01, 0x07, 0x01, 'k'}) + nestedLists(512);
  EXPECT_THROW((void)StandardMessageCodec::decode(map), CodecError);
}

}  // namespace
