#include "login/password_strength.h"
#include "l10n/app_language.h"

#include <gtest/gtest.h>

namespace {

using login::checkPassword;
using login::checkPasswordStrength;
using login::PasswordStrength;
using login::PasswordValidator;

TEST(PasswordStrength, LevelsFollowLengthAndCategories) {
  struct Case {
    QString text;
    PasswordStrength expected;
  };
  const std::vector<Case> cases = {
      {"", PasswordStrength::veryWeak},
      {"Ab1!xyz", PasswordStrength::veryWeak},         // 7 characters, all four classes
      {"abcdefgh", PasswordStrength::weak},            // 8, one class
      {"Abcdefg1", PasswordStrength::medium},          // 8, three classes
      {"Abcdef1!", PasswordStrength::weak},            // 8, four classes: not medium
      {"Abcdefg1!x", PasswordStrength::strong},        // 10, four
      {"Abcdefghij1!", PasswordStrength::veryStrong},  // 12, four
      {"Abcdefghijk1", PasswordStrength::medium},      // 12, three
      {"abcdefgh12", PasswordStrength::weak},          // 10, two
      // Letters outside A-Z and a-z, blanks and |\~`' count in the length only.
      {QString::fromUtf8("Пароль1!ab"), PasswordStrength::medium},
      {"ab cd|ef\\~`'1", PasswordStrength::weak},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkPasswordStrength(c.text), c.expected) << c.text.toStdString();
  }
}

TEST(PasswordStrength, MessagesAndColoursFollowTheLevels) {
  ASSERT_EQ(login::passwordStrengthMessages().size(), 5u);
  EXPECT_EQ(login::passwordStrengthMessages().at(size_t(PasswordStrength::medium)), "Medium");
  EXPECT_EQ(login::passwordStrengthColors().at(size_t(PasswordStrength::veryWeak)),
            QColor(0xF4, 0x43, 0x36));
  EXPECT_EQ(login::passwordStrengthColors().at(size_t(PasswordStrength::veryStrong)),
            QColor(0x69, 0xF0, 0xAE));
}

TEST(PasswordValidator, ChecksChainAndKeepTheFirstFailure) {
  const PasswordValidator none("plain");
  const PasswordValidator chain = none.hasNumbers().hasCapitalLetters();
  EXPECT_FALSE(chain.valid());
  EXPECT_EQ(chain.errorMessage(), QString("The password does not contain numbers"));
  EXPECT_TRUE(none.hasLowerCaseLetters().valid());
  EXPECT_EQ(none.hasLowerCaseLetters().errorMessage(), std::nullopt);
  EXPECT_FALSE(none.isLength(8, 7).valid());
  EXPECT_FALSE(PasswordValidator("12345678").isLength(8, 7).valid());
  EXPECT_TRUE(none.isLength().valid());
  EXPECT_TRUE(PasswordValidator("12345678").isLength(8, 8).valid());
  EXPECT_EQ(PasswordValidator("a\"").hasSpecialCharacters().valid(), true);
  EXPECT_EQ(PasswordValidator("a|~\\").hasSpecialCharacters().errorMessage(),
            QString("The password does not contain special characters"));
  EXPECT_EQ(PasswordValidator("aB3?").countCategories(), 4);
  EXPECT_EQ(PasswordValidator(QString::fromUtf8("äÖ ")).countCategories(), 0);
}

TEST(PasswordCheck, ANewPasswordNeedsEightCharactersOfThreeClasses) {
  l10n::AppLanguage::reset();
  struct Case {
    std::optional<QString> text;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {std::nullopt, false}, {QString(), false}, {"Abcdef1", false}, {"abcdefgh", false},
      {"abcdefg1", false},   {"Abcdefg1", true}, {"abcdef1!", true}, {"Abcdefghij1!", true},
  };
  for (const Case& c : cases) {
    const std::optional<QString> error = checkPassword(c.text);
    EXPECT_EQ(!error.has_value(), c.accepted) << c.text.value_or("<none>").toStdString();
    if (error) {
      EXPECT_EQ(*error, l10n::AppLanguage::current().login_password_too_weak());
    }
  }
}

}  // namespace
