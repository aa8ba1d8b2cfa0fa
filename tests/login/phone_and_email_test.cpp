#include "login/email_code_validation.h"
#include "login/phone_format.h"

#include <gtest/gtest.h>

namespace {

TEST(PhoneFormat, TypedDigitsFillTheMaskOfTheirCountry) {
  struct Case {
    QString typed;
    QString formatted;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"79991234567", "+7 (999) 123-45-67", true},
      {"+7 999 123", "+7 (999) 123", false},
      // Formatting drops the extra digit; the text as typed fills no mask.
      {"+7 (999) 123-45-678", "+7 (999) 123-45-67", false},
      {"60123456789", "+60 12-345 6789", true},       // Malaysia, shorter mask
      {"601234567890", "+60 12-3456 7890", true},     // Malaysia, longer mask
      {"66812345678", "+66 81-234-5678", true},       // Thailand, 9 digits
      {"6621234567", "+66 2-123-4567", true},         // Thailand, 8 digits
      {"375291234567", "+375 (29) 123-45-67", true},  // the longest code wins over 3
      {"0123", "+0123", false},                       // no country
      {"", "", false},
      {"+", "+", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(login::formatPhone(c.typed), c.formatted) << c.typed.toStdString();
    EXPECT_EQ(login::isValidPhone(c.typed), c.valid) << c.typed.toStdString();
  }
}

TEST(EmailFormat, CodeRequestsNeedAWellFormedAddress) {
  struct Case {
    QString email;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"coach@example.com", true},
      {"  coach@example.com  ", true},
      {"a b@example.com", false},
      {"coach@example", false},
      {"coach@example.com.", false},
      {"coach@@example.com", false},
      {"", false},
      {"   ", false},
      {"@example.com", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(login::isValidEmailFormat(c.email), c.valid) << c.email.toStdString();
  }
}

}  // namespace
