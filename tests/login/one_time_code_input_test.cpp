#include "login/one_time_code_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

using login::OneTimeCodeInput;

TEST(OneTimeCode, FilterKeepsDigitsAndAtMostSix) {
  struct Case {
    QString edit;
    QString kept;
  };
  const std::vector<Case> cases = {
      {"123 456", "123456"}, {"12-34-56", "123456"}, {"12345678", "123456"},
      {"abc", ""},           {"1a2b", "12"},         {QString::fromUtf8("١٢٣"), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(login::zymOneTimeCodeFilter(c.edit), c.kept) << c.edit.toStdString();
  }
}

TEST(OneTimeCode, CompleteOnlyWithExactlySixDigits) {
  EXPECT_FALSE(login::isZymLoginCodeComplete(std::nullopt));
  EXPECT_FALSE(login::isZymLoginCodeComplete(QString()));
  EXPECT_FALSE(login::isZymLoginCodeComplete(QString("12345")));
  EXPECT_FALSE(login::isZymLoginCodeComplete(QString("1234567")));
  EXPECT_FALSE(login::isZymLoginCodeComplete(QString("12345a")));
  EXPECT_TRUE(login::isZymLoginCodeComplete(QString("012345")));
}

class CodeInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input.show();
    input.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&input));
    input.box(0)->setFocus();
  }
  // One key at a time, each to the box that has the focus then, as a user types.
  static void typeKeys(const QString& keys) {
    for (const QChar key : keys) {
      QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    }
  }
  OneTimeCodeInput input;
};

TEST_F(CodeInputTest, TypingFillsTheBoxesInTurnAndSaysWhenComplete) {
  QSignalSpy completed(&input, &OneTimeCodeInput::completed);
  typeKeys("12");
  typeKeys("x");  // letters never get in
  EXPECT_EQ(input.text(), "12");
  EXPECT_EQ(QApplication::focusWidget(), input.box(2));
  typeKeys("3456");
  EXPECT_EQ(input.text(), "123456");
  ASSERT_EQ(completed.count(), 1);
  EXPECT_EQ(completed.at(0).at(0).toString(), "123456");
}

TEST_F(CodeInputTest, BackspaceInAnEmptyBoxClearsTheOneBefore) {
  typeKeys("123");
  ASSERT_EQ(QApplication::focusWidget(), input.box(3));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  EXPECT_EQ(input.text(), "12");
  EXPECT_EQ(QApplication::focusWidget(), input.box(2));
  typeKeys("9");
  EXPECT_EQ(input.text(), "129");
}

TEST_F(CodeInputTest, PastedTextKeepsItsDigitsFromTheFirstBox) {
  QSignalSpy changed(&input, &OneTimeCodeInput::textChanged);
  input.box(3)->setFocus();
  QApplication::clipboard()->setText("98-76-54-32");
  QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
  EXPECT_EQ(input.text(), "987654");
  QApplication::clipboard()->setText("12345678");
  input.box(0)->setFocus();
  QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
  EXPECT_EQ(input.text(), "123456");
  EXPECT_GE(changed.count(), 2);
}

TEST_F(CodeInputTest, SetTextIsFilteredLikeAnEdit) {
  input.setText("ab12 34");
  EXPECT_EQ(input.text(), "1234");
  EXPECT_EQ(input.box(4)->text(), "");
}

TEST(OneTimeCodeField, ReportsEveryChange) {
  QStringList seen;
  login::OneTimeCodeField field("SMS Code", "12", [&seen](const QString& code) { seen << code; });
  EXPECT_EQ(field.input()->text(), "12");
  field.input()->setText("123");
  EXPECT_EQ(seen, QStringList{"123"});
}

}  // namespace
