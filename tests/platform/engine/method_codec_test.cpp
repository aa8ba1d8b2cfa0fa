#include "platform/engine/method_codec.h"

#include "platform/engine/standard_codec.h"
#include "tests/platform/engine/same_value.h"

#include <QDate>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using engine::CodecError;
using engine::MethodReply;
using engine::StandardMessageCodec;
using engine::StandardMethodCodec;
using enginetest::sameValue;

TEST(MethodCodec, MethodCallRoundTrip) {
  const QVariantMap arguments{{"id", qlonglong(12)}, {"ratio", 0.25}, {"tags", QVariantList{"a"}}};
  const engine::MethodCall call = StandardMethodCodec::decodeMethodCall(
      StandardMethodCodec::encodeMethodCall({"start", arguments}));
  EXPECT_EQ(call.method, "start");
  EXPECT_TRUE(sameValue(arguments, call.arguments));
}

TEST(MethodCodec, MethodCallNeedsATextName) {
  QByteArray message;
  StandardMessageCodec::writeValue(message, 5);
  StandardMessageCodec::writeValue(message, QVariant());
  EXPECT_THROW((void)StandardMethodCodec::decodeMethodCall(message), CodecError);
  EXPECT_THROW((void)StandardMethodCodec::encodeMethodCall({"m", QDate(2024, 1, 1)}), CodecError);
}

TEST(MethodCodec, SuccessEnvelopeRoundTrip) {
  // A double right after the envelope's first byte needs padding of its own.
  for (const QVariant& value : {QVariant(), QVariant(2.5), QVariant(QVariantMap{{"x", 1}})}) {
    const MethodReply reply =
        StandardMethodCodec::decodeEnvelope(StandardMethodCodec::encodeSuccessEnvelope(value));
    EXPECT_TRUE(reply.isSuccess());
    EXPECT_TRUE(sameValue(value, reply.value));
  }
}

TEST(MethodCodec, ErrorEnvelopeCarriesCodeMessageAndDetails) {
  const QVariantMap details{{"retryIn", qlonglong(30)}, {"fields", QVariantList{"name"}}};
  const MethodReply reply = StandardMethodCodec::decodeEnvelope(
      StandardMethodCodec::encodeErrorEnvelope("busy", "try later", details));
  ASSERT_TRUE(reply.isError());
  EXPECT_EQ(reply.errorCode, "busy");
  EXPECT_EQ(reply.errorMessage, "try later");
  EXPECT_TRUE(sameValue(details, reply.errorDetails));

  const MethodReply bare =
      StandardMethodCodec::decodeEnvelope(StandardMethodCodec::encodeErrorEnvelope("x", {}, {}));
  ASSERT_TRUE(bare.isError());
  EXPECT_TRUE(bare.errorMessage.isNull());
  EXPECT_FALSE(bare.errorDetails.isValid());
}

QByteArray envelope(char kind, const QVariantList& values) {
  QByteArray out(1, kind);
  for (const QVariant& value : values) {
    StandardMessageCodec::writeValue(out, value);
  }
  return out;
}

struct GarbageCase {
  const char* name;
  QByteArray envelope;
};

void PrintTo(const GarbageCase& c, std::ostream* os) { *os << c.name; }

class MethodCodecGarbage : public ::testing::TestWithParam<GarbageCase> {};

TEST_P(MethodCodecGarbage, DecodingThrowsCodecError) {
  EXPECT_THROW((void)StandardMethodCodec::decodeEnvelope(GetParam().envelope), CodecError);
}

INSTANTIATE_TEST_SUITE_P(
    Envelopes, MethodCodecGarbage,
    ::testing::Values(
        GarbageCase{"empty", QByteArray()}, GarbageCase{"unknown_kind", envelope('\2', {1})},
        GarbageCase{"success_without_value", QByteArray(1, '\0')},
        GarbageCase{"success_value_cut", envelope('\0', {QString("abc")}).chopped(1)},
        GarbageCase{"success_trailing", envelope('\0', {1, 2})},
        GarbageCase{"error_code_not_text", envelope('\1', {7, QString("m"), QVariant()})},
        GarbageCase{"error_without_details", envelope('\1', {QString("c"), QString("m")})},
        GarbageCase{"error_trailing", envelope('\1', {QString("c"), QVariant(), QVariant(), 1})}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
