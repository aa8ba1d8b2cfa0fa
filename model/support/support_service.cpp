#include "model/support/support_service.h"

#include "data_framework/provider/zym_data_provider.h"
#include "messenger/zym_messenger_support.h"
#include "model/enums/enum_localization.h"
#include "model/messenger/messenger_settings.h"
#include "platform/reactive/completer.h"
#include "platform/reactive/controller_registry.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <exception>

namespace model {

namespace {

using namespace std::chrono_literals;

struct ServiceState {
  std::shared_ptr<messenger::SupportMessenger> messenger;
  SupportSessionSource session;
  // One support room opening at a time, whoever starts it.
  bool opening = false;
  // The rooms each draft's first message was sent into; a draft's entry goes with the draft.
  std::vector<std::pair<std::weak_ptr<SupportRequestDraft>, QSet<std::int64_t>>> submitted;
};

ServiceState& state() {
  static ServiceState service;
  return service;
}

// Adds the room to the draft's set; false when it was there already.
bool markSubmitted(const std::shared_ptr<SupportRequestDraft>& draft, std::int64_t roomId) {
  auto& submitted = state().submitted;
  std::erase_if(submitted, [](const auto& entry) { return entry.first.expired(); });
  for (auto& [weakDraft, rooms] : submitted) {
    if (weakDraft.lock() == draft) {
      if (rooms.contains(roomId)) return false;
      rooms.insert(roomId);
      return true;
    }
  }
  submitted.push_back({draft, {roomId}});
  return true;
}

struct Race {
  reactive::Completer<bool> done;
  std::exception_ptr error;
};

QCoro::Task<> runRaced(QCoro::Task<> task, std::shared_ptr<Race> race) {
  try {
    co_await std::move(task);
  } catch (...) {
    race->error = std::current_exception();
  }
  race->done.complete(true);
}

// Whether the task ended within the limit (its failure passed on); on time-out it goes on in
// the background.
QCoro::Task<bool> withinTime(QCoro::Task<> task, std::chrono::milliseconds limit) {
  auto race = std::make_shared<Race>();
  runtime::fireAndForget(runRaced(std::move(task), race));
  QTimer::singleShot(limit, QCoreApplication::instance(), [race] { race->done.complete(false); });
  const bool finished = co_await race->done;
  if (finished && race->error) std::rethrow_exception(race->error);
  co_return finished;
}

QString errorText(const std::exception_ptr& error) {
  return runtime::exceptionMessage(error) + QLatin1Char('\n') + runtime::exceptionTypeName(error);
}

// Initialises the room's messages, sends the draft once per room and disposes the controller
// whatever happens.
QCoro::Task<> sendDraft(std::shared_ptr<messenger::MessagesController> controller,
                        std::int64_t roomId, std::shared_ptr<SupportRequestDraft> draft,
                        std::function<bool()> isCurrent) {
  std::exception_ptr failure;
  try {
    co_await controller->init();
    if (!isCurrent || isCurrent()) {
      if (markSubmitted(draft, roomId)) co_await controller->sendMessage(draft->buildMessageBody());
    }
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    co_await controller->dispose();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) {
    runtime::debugPrint(QStringLiteral("SupportService: отправка обращения: ") +
                        runtime::exceptionMessage(failure));
    std::rethrow_exception(failure);
  }
}

}  // namespace

void setSupportSessionSource(SupportSessionSource source) { state().session = std::move(source); }

std::optional<SupportChatSession> SupportChatSession::capture() {
  if (!SupportService::isAvailable()) return std::nullopt;
  const auto& source = state().session;
  const auto provider = source.provider ? source.provider() : nullptr;
  const auto userId = source.currentUserId ? source.currentUserId() : std::nullopt;
  if (!provider || !userId || provider->isAnonymous()) return std::nullopt;
  SupportChatSession session;
  session.provider_ = provider;
  session.userId_ = *userId;
  session.serverAddress_ = provider->serverUri();
  session.headers_ = provider->getAuthorizationHeader();
  return session;
}

bool SupportChatSession::isCurrent() const {
  if (!SupportService::isAvailable()) return false;
  const auto& source = state().session;
  const auto provider = source.provider ? source.provider() : nullptr;
  const auto userId = source.currentUserId ? source.currentUserId() : std::nullopt;
  return provider && userId && provider == provider_ && !provider->isAnonymous() &&
         provider->serverUri() == serverAddress_ && *userId == userId_ &&
         provider->getAuthorizationHeader() == headers_;
}

void SupportService::install(std::shared_ptr<messenger::SupportMessenger> messenger) {
  state().messenger = std::move(messenger);
}

bool SupportService::isAvailable() {
  // Without the settings controller there is no support chat (the neutral answer).
  const auto* settings =
      reactive::ControllerRegistry::instance().find<MessengerSettingsController>();
  return settings && settings->isAvailable();
}

QString SupportService::unavailableText() {
  return enum_localization::enumTran() == enum_localization::EnumLanguage::russian
             ? QStringLiteral("Поддержка сейчас недоступна")
             : QStringLiteral("Support is temporarily unavailable");
}

QCoro::Task<bool> SupportService::open(SupportScreen screen,
                                       std::shared_ptr<SupportRequestDraft> draft,
                                       std::function<bool()> isCurrent) {
  co_return co_await openRoom(std::move(screen), std::nullopt, std::move(draft),
                              std::move(isCurrent));
}

QCoro::Task<bool> SupportService::openReady(SupportScreen screen, ConnectChatReady ready,
                                            std::shared_ptr<SupportRequestDraft> draft,
                                            std::function<bool()> isCurrent) {
  const bool readable = ready.roomId > 0 && !ready.revision.trimmed().isEmpty() && ready.canRead;
  const bool writable = ready.canWrite || !draft || draft->isEmpty();
  if (!readable || !writable) co_return false;
  co_return co_await openRoom(std::move(screen), ready.roomId, std::move(draft),
                              std::move(isCurrent));
}

QCoro::Task<bool> SupportService::openRoom(SupportScreen screen, std::optional<std::int64_t> roomId,
                                           std::shared_ptr<SupportRequestDraft> draft,
                                           std::function<bool()> isCurrent) {
  if (!isAvailable()) co_return false;
  const auto current = [&isCurrent] { return !isCurrent || isCurrent(); };
  if (!current()) co_return false;
  if (state().opening) co_return false;
  state().opening = true;
  bool progressShown = false;
  const auto hide = [&] {
    if (progressShown && screen.hideProgress) screen.hideProgress();
    progressShown = false;
  };

  std::exception_ptr failure;
  bool result = false;
  try {
    if (screen.showProgress) screen.showProgress();
    progressShown = true;
    const auto messenger = state().messenger;
    if (!messenger) throw runtime::StateError(QStringLiteral("The messenger is not available"));
    co_await messenger->ensureInitialized();
    if (!current()) {
      hide();
      state().opening = false;
      co_return false;
    }
    bool localeSet = false;
    try {
      localeSet = co_await withinTime(messenger->setUiLocale(messenger->currentLanguageCode()), 3s);
    } catch (...) {
    }
    if (!localeSet)
      runtime::debugPrint(QStringLiteral("SupportService: locale synchronization unavailable"));
    if (!current()) {
      hide();
      state().opening = false;
      co_return false;
    }
    std::int64_t room = 0;
    if (roomId) {
      room = *roomId;
    } else {
      room = co_await messenger->openSupportChat();
    }
    if (!current()) {
      hide();
      state().opening = false;
      co_return false;
    }
    if (draft && !draft->isEmpty()) co_await _sendFirstMessage(room, draft, isCurrent);
    hide();
    if (screen.mounted && !screen.mounted()) {
      state().opening = false;
      co_return true;
    }
    if (!current()) {
      state().opening = false;
      co_return false;
    }
    state().opening = false;
    co_await messenger->openRoom(room);
    result = true;
  } catch (...) {
    failure = std::current_exception();
  }
  state().opening = false;
  if (failure) {
    hide();
    runtime::debugPrint(QStringLiteral("SupportService.open: ") + errorText(failure));
    if (screen.showMessage) screen.showMessage(unavailableText());
    co_return false;
  }
  co_return result;
}

QCoro::Task<> SupportService::_sendFirstMessage(std::int64_t roomId,
                                                std::shared_ptr<SupportRequestDraft> draft,
                                                std::function<bool()> isCurrent) {
  const auto messenger = state().messenger;
  std::shared_ptr<messenger::MessagesController> controller =
      messenger->messagesControllerFor(roomId);
  controller->onError = [](const QString& error) {
    runtime::debugPrint(QStringLiteral("SupportService: не отправилось первое сообщение: ") +
                        error);
  };
  // At most 10 s; then the opening goes on while the message is still being sent.
  (void)co_await withinTime(sendDraft(controller, roomId, draft, isCurrent), 10s);
}

}  // namespace model
