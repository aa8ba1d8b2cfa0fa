#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include "messenger/zym_messenger_support.h"
#include "model/messenger/messenger_settings.h"
#include "model/support/support_service.h"
#include "platform/reactive/completer.h"
#include "platform/reactive/controller_registry.h"
#include "platform/runtime/fire_and_forget.h"

#include <gtest/gtest.h>

namespace {

const QString kUser = QStringLiteral("ab0c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c33");
const QString kTeam = QStringLiteral("cc0c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c33");

// Stands in for the messenger core, which is not part of this program: it records what the
// support chat asked of it.
struct RecordingMessenger final : messenger::SupportMessenger {
  struct Messages final : messenger::MessagesController {
    RecordingMessenger* owner;
    std::int64_t room;
    QCoro::Task<> init() override { co_return; }
    QCoro::Task<> sendMessage(QString text) override {
      owner->sent.push_back({room, text});
      co_return;
    }
    QCoro::Task<> dispose() override {
      ++owner->disposed;
      co_return;
    }
  };

  QCoro::Task<> ensureInitialized() override {
    ++starts;
    if (startGate) (void)co_await *startGate;
    if (failStart) throw std::runtime_error("ZELVARO_CONNECT_API_BASE_URL is not configured");
  }
  QString currentLanguageCode() const override { return QStringLiteral("en"); }
  QCoro::Task<> setUiLocale(QString code) override {
    locales.push_back(code);
    co_return;
  }
  QCoro::Task<std::int64_t> openSupportChat() override { co_return 77; }
  std::unique_ptr<messenger::MessagesController> messagesControllerFor(
      std::int64_t roomId) override {
    auto messages = std::make_unique<Messages>();
    messages->owner = this;
    messages->room = roomId;
    return messages;
  }
  QCoro::Task<> openRoom(std::int64_t roomId) override {
    opened.push_back(roomId);
    co_return;
  }

  std::optional<reactive::Completer<bool>> startGate;
  bool failStart = false;
  int starts = 0;
  int disposed = 0;
  QStringList locales;
  std::vector<std::pair<std::int64_t, QString>> sent;
  std::vector<std::int64_t> opened;
};

class SupportRooms : public ::testing::Test {
 protected:
  void SetUp() override {
    provider = std::make_shared<zym::ZymDataProvider>();
    provider->setToken("user-token");
    provider->setIsAnonymous(false);
    model::setMessengerBuildSettings({{}, "*"});
    session = {[this] { return provider; }, [this] { return userId; }};
    model::setSupportSessionSource(session);
    reactive::ControllerRegistry::instance().put(
        std::make_unique<model::MessengerSettingsController>(model::MessengerSession{
            [this] { return userId; }, [this] { return provider && !provider->isAnonymous(); }}),
        {}, reactive::Lifetime::Permanent);
    model::SupportService::install(fake);
  }
  void TearDown() override {
    (void)reactive::ControllerRegistry::instance().remove<model::MessengerSettingsController>({},
                                                                                              true);
    model::SupportService::install(nullptr);
    model::setSupportSessionSource({});
    model::setMessengerBuildSettings({});
  }
  model::SupportScreen screen() {
    return {[this] { return mounted; }, [this] { ++progress; }, [this] { --progress; },
            [this](const QString& text) { messages << text; }};
  }

  testsupport::ScopedDataContext context;
  std::shared_ptr<zym::ZymDataProvider> provider;
  std::optional<QString> userId = kUser;
  model::SupportSessionSource session;
  std::shared_ptr<RecordingMessenger> fake = std::make_shared<RecordingMessenger>();
  bool mounted = true;
  int progress = 0;
  QStringList messages;
};

TEST_F(SupportRooms, OpensTheSupportRoomAndSendsADraftOncePerRoom) {
  auto draft = std::make_shared<model::SupportRequestDraft>(QList<model::SupportObjectRef>{
      model::SupportObjectRef(model::SupportObjectKind::team, kTeam)});
  draft->text = QStringLiteral("Wrong roster");
  EXPECT_TRUE(testsupport::runTask(model::SupportService::open(screen(), draft)));
  EXPECT_TRUE(testsupport::runTask(model::SupportService::open(screen(), draft)));
  ASSERT_EQ(fake->sent.size(), 1u);
  EXPECT_EQ(fake->sent[0].first, 77);
  EXPECT_TRUE(fake->sent[0].second.startsWith(QStringLiteral("Wrong roster\n\n")));
  EXPECT_EQ(fake->disposed, 2);
  EXPECT_EQ(fake->opened, (std::vector<std::int64_t>{77, 77}));
  EXPECT_EQ(fake->locales, (QStringList{"en", "en"}));
  EXPECT_EQ(progress, 0);
  EXPECT_TRUE(messages.isEmpty());

  // A gone screen: everything done, no chat screen, still true.
  mounted = false;
  EXPECT_TRUE(testsupport::runTask(model::SupportService::openReady(
      screen(), model::ConnectChatReady{5, "r", true, true}, draft, nullptr)));
  EXPECT_EQ(fake->sent.size(), 2u);
  EXPECT_EQ(fake->opened.size(), 2u);
}

TEST_F(SupportRooms, ReadyRoomsMustBeReadableAndWritableForADraft) {
  auto draft = std::make_shared<model::SupportRequestDraft>();
  draft->text = QStringLiteral("help");
  const struct {
    model::ConnectChatReady ready;
    bool withDraft;
    bool opened;
  } cases[] = {
      {{3, "r", true, false}, true, false},  {{3, "r", true, false}, false, true},
      {{3, " ", true, true}, false, false},  {{0, "r", true, true}, false, false},
      {{3, "r", false, true}, false, false}, {{3, "r", true, true}, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testsupport::runTask(model::SupportService::openReady(
                  screen(), c.ready, c.withDraft ? draft : nullptr, nullptr)),
              c.opened);
  }
}

TEST_F(SupportRooms, OneOpeningAtATime) {
  fake->startGate = reactive::Completer<bool>();
  std::optional<bool> first;
  auto tap = [](model::SupportScreen s, std::optional<bool>* out) -> QCoro::Task<> {
    *out = co_await model::SupportService::open(s);
  };
  runtime::fireAndForget(tap(screen(), &first));
  EXPECT_FALSE(testsupport::runTask(model::SupportService::open(screen())));
  fake->startGate->complete(true);
  ASSERT_TRUE(testsupport::waitUntil([&] { return first.has_value(); }));
  EXPECT_TRUE(*first);
  EXPECT_EQ(fake->opened.size(), 1u);
  EXPECT_EQ(fake->starts, 1);
}

TEST_F(SupportRooms, ALostSessionEndsQuietlyAndFailuresSaySupportIsUnavailable) {
  const auto captured = model::SupportChatSession::capture();
  ASSERT_TRUE(captured);
  EXPECT_TRUE(captured->isCurrent());
  provider->setToken("other-token");
  EXPECT_FALSE(captured->isCurrent());
  provider->setToken("user-token");
  EXPECT_TRUE(captured->isCurrent());
  userId.reset();  // signed out: no user controller any more
  EXPECT_FALSE(captured->isCurrent());
  EXPECT_FALSE(testsupport::runTask(
      model::SupportService::open(screen(), nullptr, [&] { return captured->isCurrent(); })));
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(fake->opened.empty());

  userId = kUser;
  provider->setIsAnonymous(true);
  EXPECT_FALSE(model::SupportChatSession::capture());
  provider->setIsAnonymous(false);

  fake->failStart = true;
  EXPECT_FALSE(testsupport::runTask(model::SupportService::open(screen())));
  EXPECT_EQ(messages, QStringList{model::SupportService::unavailableText()});
  EXPECT_EQ(progress, 0);
  model::SupportService::install(nullptr);
  EXPECT_FALSE(testsupport::runTask(model::SupportService::open(screen())));
  EXPECT_EQ(messages.size(), 2);
}

TEST_F(SupportRooms, WithoutTheSettingsControllerSupportIsNotAvailable) {
  (void)reactive::ControllerRegistry::instance().remove<model::MessengerSettingsController>({},
                                                                                            true);
  EXPECT_FALSE(model::SupportService::isAvailable());
  EXPECT_FALSE(model::SupportChatSession::capture());
  EXPECT_FALSE(testsupport::runTask(model::SupportService::open(screen())));
  EXPECT_EQ(fake->starts, 0);
}

}  // namespace
