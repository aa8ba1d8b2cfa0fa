#include "data_framework/transport/zym_api_error.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "data_framework/transport/zym_api_exception.h"

namespace {

using zym::ZymApiError;
using zym::ZymApiException;
using zym::ZymHttpFailureKind;

TEST(ZymApiErrorTest, NetworkAndPermissionClassification) {
  struct Case {
    const char* label;
    ZymApiError error;
    bool network;
    bool permission;
  };
  const std::vector<Case> cases{
      {"list call without status", {.code = 1}, true, false},
      {"code decides before a bad-response kind",
       {.errorType = ZymHttpFailureKind::badResponse, .code = 1},
       true,
       false},
      {"transfer time-out",
       {.code = 2, .message = "Timeout while receiving or sending data"},
       true,
       false},
      {"connection error without code",
       {.errorType = ZymHttpFailureKind::connectionError},
       true,
       false},
      {"connection time-out", {.errorType = ZymHttpFailureKind::connectionTimeout}, true, false},
      {"receive time-out", {.errorType = ZymHttpFailureKind::receiveTimeout}, true, false},
      {"send time-out", {.errorType = ZymHttpFailureKind::sendTimeout}, true, false},
      {"bad certificate", {.errorType = ZymHttpFailureKind::badCertificate}, false, false},
      {"bad response with status",
       {.errorType = ZymHttpFailureKind::badResponse, .code = 400},
       false,
       false},
      {"forbidden", {.errorType = ZymHttpFailureKind::badResponse, .code = 403}, false, true},
      {"server error naming rights in Russian capitals",
       {.code = 500, .message = "Ошибка: НЕ ХВАТАЕТ ПРАВ на запись"},
       false,
       true},
      {"server error naming rights in English",
       {.code = 500, .message = "Insufficient Permissions for user"},
       false,
       true},
      {"not enough rights", {.code = 500, .message = "not enough rights"}, false, true},
      {"same message with 400", {.code = 400, .message = "не хватает прав"}, false, false},
      {"server error without message", {.code = 500}, false, false},
      {"sign-in answer code", {.code = 17}, false, false},
  };
  for (const Case& row : cases) {
    const ZymApiException exception(row.error);
    EXPECT_EQ(exception.isNetworkError(), row.network) << row.label;
    EXPECT_EQ(exception.isPermissionError(), row.permission) << row.label;
  }
}

TEST(ZymApiErrorTest, TextFormJoinsCodeAndMessageWithNullForAbsentParts) {
  struct Case {
    ZymApiError error;
    const char* text;
  };
  const std::vector<Case> cases{
      {{.code = 409, .message = "locked", .serverCode = "match_locked", .retryAfterMs = 1500},
       "409 ||| locked"},
      {{.code = 17}, "17 ||| null"},
      {{.errorType = ZymHttpFailureKind::connectionError, .message = "refused"},
       "null ||| refused"},
      {{}, "null ||| null"},
  };
  for (const Case& row : cases) {
    const ZymApiException exception(row.error);
    EXPECT_EQ(exception.toString().toStdString(), row.text);
    EXPECT_STREQ(exception.what(), row.text);
  }
}

TEST(ZymApiErrorTest, PermissionExceptionIsCaughtAsApiExceptionAndKeepsItsError) {
  const ZymApiError error{
      .code = 403, .message = "forbidden", .serverCode = "no_rights", .retryAfterMs = 250};
  bool caughtAsApiException = false;
  try {
    throw zym::ZymApiPermissionException("forbidden", error);
  } catch (const ZymApiException& caught) {
    caughtAsApiException = true;
    const auto* permission = dynamic_cast<const zym::ZymApiPermissionException*>(&caught);
    ASSERT_NE(permission, nullptr);
    EXPECT_EQ(permission->message(), "forbidden");
    EXPECT_EQ(caught.error().code, 403);
    EXPECT_EQ(caught.error().serverCode, "no_rights");
    EXPECT_EQ(caught.error().retryAfterMs, 250);
    EXPECT_STREQ(caught.what(), "403 ||| forbidden");
  }
  EXPECT_TRUE(caughtAsApiException);
}

TEST(ZymApiErrorTest, DataObsoleteHasItsFixedText) {
  const zym::ZymExceptionDataObsolete obsolete;
  const std::exception& asException = obsolete;
  EXPECT_STREQ(asException.what(), "Data Obsolete");
  EXPECT_EQ(zym::ZymExceptionDataObsolete::toString(), "Data Obsolete");
}

}  // namespace
