#include "controls/zym_selection_pop_up.h"

#include "backend/local_backend.h"
#include "data_framework/controllers/zym_controller_filter.h"
#include "data_framework/controllers/zym_data_controller.h"
#include "tests/support/scoped_data_context.h"
#include "tests/support/test_records.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(SelectionZymPopUpTest, OpensUnfilteredAndAnswersFalseOnBack) {
  testsupport::ScopedDataContext context;
  zym::ZymDataController<testrecords::City> controller({.requestOnInit = false});
  controller.controllerFilter().setSearchString(QStringLiteral("old"));
  int confirmed = 0;
  auto* search = new QLineEdit(QStringLiteral("old"));
  zym::SelectionZymPopUp popUp(
      &controller, [] { return std::vector<QWidget*>{new QLabel(QStringLiteral("row"))}; },
      [&confirmed] { ++confirmed; }, search, QStringLiteral("Select"));
  EXPECT_EQ(controller.controllerFilter().searchString(), QString());
  EXPECT_EQ(popUp.searchField()->text(), QString());
  emit popUp.searchField()->textEdited(QStringLiteral("Kaz"));
  EXPECT_EQ(controller.controllerFilter().searchString(), QStringLiteral("Kaz"));
  EXPECT_TRUE(controller.controllerFilter().hasPendingRefresh());
  controller.controllerFilter().cancelPendingRefresh();
  popUp.confirmButton()->click();
  EXPECT_EQ(confirmed, 1);
  EXPECT_NE(popUp.result(), QDialog::Accepted);  // the confirm action closes it itself
  popUp.backButton()->click();
  EXPECT_EQ(popUp.value(), QVariant(false));
}

TEST(SelectionZymPopUpTest, WithoutControllerNoSearch) {
  zym::SelectionZymPopUp popUp(nullptr, {}, {}, nullptr, QStringLiteral("Select"));
  EXPECT_EQ(popUp.searchField(), nullptr);
}

}  // namespace
