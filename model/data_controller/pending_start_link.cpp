#include "model/data_controller/pending_start_link.h"

#include "model/data_controller/link_texts.h"
#include "platform/runtime/context_slots.h"

namespace model {

QString deepLinkModeName(EDeepLinkMode mode) {
  switch (mode) {
    case EDeepLinkMode::none:
      return QStringLiteral("none");
    case EDeepLinkMode::getAccess:
      return QStringLiteral("getAccess");
    case EDeepLinkMode::vkAuth:
      return QStringLiteral("vkAuth");
    case EDeepLinkMode::youtubeAuth:
      return QStringLiteral("youtubeAuth");
    case EDeepLinkMode::vkAuthUser:
      return QStringLiteral("vkAuthUser");
    case EDeepLinkMode::googleAuthUser:
      return QStringLiteral("googleAuthUser");
    case EDeepLinkMode::paymentSuccessful:
      return QStringLiteral("paymentSuccessful");
    case EDeepLinkMode::paymentFailed:
      return QStringLiteral("paymentFailed");
    case EDeepLinkMode::shortLink:
      return QStringLiteral("shortLink");
    case EDeepLinkMode::socialPost:
      return QStringLiteral("socialPost");
    case EDeepLinkMode::news:
      return QStringLiteral("news");
    case EDeepLinkMode::mainTournament:
      return QStringLiteral("mainTournament");
    case EDeepLinkMode::videoStreaming:
      return QStringLiteral("videoStreaming");
  }
  return QStringLiteral("none");
}

bool PendingStartLink::captureStreamingScreenDeepLink(const QString& path,
                                                      const QMap<QString, QString>& query) {
  if (path != QStringLiteral("/streaming_service")) {
    return false;
  }
  deepLinkMode = EDeepLinkMode::videoStreaming;
  streamingScreenId = link_texts::boundedValue(query.value(QStringLiteral("screen")));
  return true;
}

PendingStartLink& PendingStartLink::current() {
  return runtime::ContextSlots::current().get<PendingStartLink>();
}

}  // namespace model
