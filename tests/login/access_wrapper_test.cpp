#include "tests/model/generated/served_model.h"
#include "tests/support/event_loop.h"

#include "data_framework/controllers/zym_controller_hooks.h"
#include "login/access_wrapper.h"
#include "login/access_wrapper_texts.h"
#include "model/enums/enum_localization.h"
#include "model/match_item.h"
#include "model/model_services.h"
#include "model/player_item.h"
#include "model/team_item.h"
#include "model/tournament.h"
#include "model/user_item.h"
#include "platform/routing/message_dialog.h"
#include "rights/access_request_reason_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

template <class T>
std::shared_ptr<T> cached() {
  auto record = std::make_shared<T>();
  record->newRecord();
  return record;
}

template <class D>
D* openDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<D*>(widget); dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

template <class D>
D* waitForDialog() {
  D* found = nullptr;
  testsupport::waitUntil([&found] { return (found = openDialog<D>()) != nullptr; });
  return found;
}

QString textOf(const routing::MessageDialog& dialog) {
  QStringList texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
  return texts.join(QLatin1Char('\n'));
}

// A form with a button and an input, wrapped.
struct Page {
  Page(bool writeRight, zym::ZymDataItemPtr object) {
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    button = new QPushButton(QStringLiteral("Save"));
    input = new QLineEdit;
    layout->addWidget(button);
    layout->addWidget(input);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    wrapper = std::make_unique<login::AccessWrapper>(form, writeRight, std::move(object));
    QObject::connect(wrapper.get(), &login::AccessWrapper::pressHandled, [this] { ++handled; });
    wrapper->resize(300, 200);
    wrapper->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(wrapper.get()));
  }
  void clickButton() const { QTest::mouseClick(button, Qt::LeftButton); }
  // The click as the window delivers it: to whatever widget is under the pointer.
  void clickAtButton() const {
    const QPoint at = button->mapTo(wrapper.get(), button->rect().center());
    QWidget* target = wrapper->childAt(at);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(wrapper.get(), at));
  }

  QPushButton* button = nullptr;
  QLineEdit* input = nullptr;
  std::unique_ptr<login::AccessWrapper> wrapper;
  int clicks = 0;
  int handled = 0;
};

class AccessWrapperTest : public modeltest::ServedModel {
 protected:
  void SetUp() override {
    ServedModel::SetUp();
    speak(enum_localization::EnumLanguage::english);
    user = cached<model::UserItem>();
    model::ModelServices services;
    services.currentUser = [who = user] { return who; };
    scope = std::make_unique<model::ModelServices::Scope>(std::move(services));
  }
  static void speak(enum_localization::EnumLanguage language) {
    enum_localization::setLocalizationSource(
        {.contextLocalization = [language] { return std::optional(language); }, .rootLocale = {}});
  }
  void TearDown() override {
    enum_localization::setLocalizationSource({});
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<QDialog*>(widget)) widget->deleteLater();
    }
    testsupport::spinFor(std::chrono::milliseconds(10));
  }
  [[nodiscard]] std::size_t posts() const {
    return server.requestsTo("/Api/AccessRequest/Post").size();
  }

  std::shared_ptr<model::UserItem> user;
  std::unique_ptr<model::ModelServices::Scope> scope;
};

TEST_F(AccessWrapperTest, WithTheWriteRightTheFormWorksAsUsual) {
  Page page(true, cached<model::Tournament>());
  EXPECT_EQ(page.wrapper->inputBlocker(), nullptr);
  page.clickAtButton();
  page.input->setFocus();
  QTest::keyClicks(page.input, QStringLiteral("abc"));
  testsupport::spinFor(std::chrono::milliseconds(50));
  EXPECT_EQ(page.clicks, 1);
  EXPECT_EQ(page.input->text(), QStringLiteral("abc"));
  EXPECT_EQ(openDialog<QDialog>(), nullptr);
  EXPECT_EQ(posts(), 0u);
}

TEST_F(AccessWrapperTest, WithoutTheRightAPressOnAForeignMatchOrTournamentExplainsWhy) {
  auto match = cached<model::MatchItem>();
  match->setTournamentId(cached<model::Tournament>()->id());
  const struct {
    const char* name;
    zym::ZymDataItemPtr object;
    QString text;
  } cases[] = {
      {"match", match, QStringLiteral("Access to a match is granted by the tournament organizer")},
      {"tournament", cached<model::Tournament>(),
       QStringLiteral("Access to a tournament is granted by its organizer")},
  };
  for (const auto& c : cases) {
    Page page(false, c.object);
    page.clickAtButton();
    auto* dialog = waitForDialog<routing::MessageDialog>();
    ASSERT_NE(dialog, nullptr) << c.name;
    EXPECT_EQ(page.clicks, 0) << c.name;
    EXPECT_TRUE(textOf(*dialog).contains(c.text)) << c.name;
    EXPECT_EQ(openDialog<AccessRequestReasonDialog>(), nullptr) << c.name;
    dialog->buttons().front()->click();
    EXPECT_TRUE(testsupport::waitUntil([&page] { return page.handled == 1; })) << c.name;
  }
  EXPECT_EQ(posts(), 0u);
}

TEST_F(AccessWrapperTest, WithoutTheRightNoInputReachesTheForm) {
  Page page(false, cached<model::TeamItem>());
  // Focus given to the form ends on the blocking layer; keys never reach the input.
  page.input->setFocus();
  testsupport::spinFor(std::chrono::milliseconds(20));
  EXPECT_FALSE(page.input->hasFocus());
  // Keys go where the window sends them: to the focused widget.
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused, page.wrapper->inputBlocker());
  QTest::keyClicks(focused, QStringLiteral("abc"));
  EXPECT_TRUE(page.input->text().isEmpty());
  // The form is shown as it is, not disabled.
  EXPECT_TRUE(page.button->isEnabled());
  EXPECT_TRUE(page.button->isVisible());
}

TEST_F(AccessWrapperTest, CancellingTheReasonDialogSendsNothing) {
  Page page(false, cached<model::TeamItem>());
  page.clickAtButton();
  auto* dialog = waitForDialog<AccessRequestReasonDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(page.clicks, 0);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("You don't have edit access"));
  EXPECT_TRUE(dialog->findChild<QLabel*>() != nullptr);
  QStringList texts;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("You must submit a request for editing access")));
  EXPECT_FALSE(dialog->sendButton()->isEnabled());
  dialog->reasonInput()->setPlainText(QStringLiteral("   "));
  EXPECT_FALSE(dialog->sendButton()->isEnabled());
  dialog->cancelButton()->click();
  EXPECT_TRUE(testsupport::waitUntil([&page] { return page.handled == 1; }));
  EXPECT_EQ(posts(), 0u);
  EXPECT_EQ(openDialog<routing::MessageDialog>(), nullptr);
}

TEST_F(AccessWrapperTest, ARequestIsSentOnceAndConfirmedOnEveryPress) {
  auto team = cached<model::TeamItem>();
  team->setFieldValue(QStringLiteral("userId"),
                      QStringLiteral("4f0c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c04"));
  Page page(false, team);
  for (int press = 1; press <= 2; ++press) {
    page.clickAtButton();
    auto* reason = waitForDialog<AccessRequestReasonDialog>();
    ASSERT_NE(reason, nullptr) << press;
    reason->reasonInput()->setPlainText(QStringLiteral("  I coach this team "));
    ASSERT_TRUE(reason->sendButton()->isEnabled());
    reason->sendButton()->click();
    routing::MessageDialog* sent = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&sent] {
      return (sent = openDialog<routing::MessageDialog>()) != nullptr;
    })) << press;
    EXPECT_TRUE(textOf(*sent).contains(
        QStringLiteral("Request sent. The person responsible will reply as soon as they can.")))
        << press;
    sent->buttons().front()->click();
    EXPECT_TRUE(testsupport::waitUntil([&page, press] { return page.handled == press; }));
  }
  // The second press found the waiting request instead of posting another.
  EXPECT_EQ(posts(), 1u);
  ASSERT_EQ(server.records("AccessRequest").size(), 1u);
  const auto stored = server.records("AccessRequest").front();
  EXPECT_EQ(stored.value("comment", ""), "I coach this team");
  EXPECT_EQ(QString::fromStdString(stored.value("userRequestingAccessId", "")), user->id());
  EXPECT_EQ(page.clicks, 0);
}

TEST_F(AccessWrapperTest, ARequestForACardWithoutOwnerSaysWhoConfirmsIt) {
  Page page(false, cached<model::PlayerItem>());
  page.clickAtButton();
  auto* reason = waitForDialog<AccessRequestReasonDialog>();
  ASSERT_NE(reason, nullptr);
  reason->reasonInput()->setPlainText(QStringLiteral("This is my son"));
  reason->sendButton()->click();
  routing::MessageDialog* sent = nullptr;
  ASSERT_TRUE(testsupport::waitUntil(
      [&sent] { return (sent = openDialog<routing::MessageDialog>()) != nullptr; }));
  EXPECT_TRUE(
      textOf(*sent).contains(login::accessWrapperText(login::AccessWrapperText::sentNoOwner)));
  EXPECT_TRUE(textOf(*sent).startsWith(QStringLiteral("Request sent. This card has no owner")));
  sent->buttons().front()->click();
  EXPECT_TRUE(testsupport::waitUntil([&page] { return page.handled == 1; }));
  EXPECT_EQ(posts(), 1u);
}

}  // namespace

namespace {

TEST_F(AccessWrapperTest, ARefusedRequestIsShownAndNotConfirmed) {
  server.failAlways(QStringLiteral("/Api/AccessRequest/Post"),
                    backend::BackendReply::error(403, QStringLiteral("Not enough rights")));
  std::vector<QString> shown;
  zym::ZymControllerHooks::current().showException = [&shown](const zym::ZymApiException& e) {
    shown.push_back(e.error().message.value_or(QString()));
  };
  Page page(false, cached<model::TeamItem>());
  page.clickAtButton();
  auto* reason = waitForDialog<AccessRequestReasonDialog>();
  ASSERT_NE(reason, nullptr);
  reason->reasonInput()->setPlainText(QStringLiteral("Please"));
  reason->sendButton()->click();
  ASSERT_TRUE(testsupport::waitUntil([&page] { return page.handled == 1; }));
  EXPECT_TRUE(testsupport::waitUntil([&shown] { return !shown.empty(); }));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.front(), QStringLiteral("Not enough rights"));
  testsupport::spinFor(std::chrono::milliseconds(20));
  EXPECT_EQ(openDialog<routing::MessageDialog>(), nullptr);
}

TEST_F(AccessWrapperTest, NothingIsSentForAPageNoLongerShown) {
  Page page(false, cached<model::TeamItem>());
  page.clickAtButton();
  auto* reason = waitForDialog<AccessRequestReasonDialog>();
  ASSERT_NE(reason, nullptr);
  page.wrapper->hide();
  reason->reasonInput()->setPlainText(QStringLiteral("Please"));
  reason->sendButton()->click();
  ASSERT_TRUE(testsupport::waitUntil([&page] { return page.handled == 1; }));
  EXPECT_EQ(posts(), 0u);
  EXPECT_EQ(openDialog<routing::MessageDialog>(), nullptr);
}

}  // namespace
