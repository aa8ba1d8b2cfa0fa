#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace model {

// What a link asks the application to open; never stored.
enum class EDeepLinkMode {
  none,
  getAccess,
  vkAuth,
  youtubeAuth,
  vkAuthUser,
  googleAuthUser,
  paymentSuccessful,
  paymentFailed,
  shortLink,
  socialPost,
  news,
  mainTournament,
  videoStreaming
};

[[nodiscard]] QString deepLinkModeName(EDeepLinkMode mode);

// A link that arrived before the first screen was chosen: the start link capture and the
// route guard fill it, the cold-start check consumes it once the user is loaded. The central
// controller holds one for the whole run; texts are empty when unset.
struct PendingStartLink final {
  EDeepLinkMode deepLinkMode = EDeepLinkMode::none;
  QMap<QString, QString> parameters;
  std::optional<QString> pendingPlaybackRoute;
  QString getAccessObjectId;
  QString shortLinkName;
  QString deepLinkDiplomaId;
  QString deepLinkCompanyId;
  QString deepLinkCompanyListId;
  QString feedbackMatchId;
  QString deepLinkMatchId;
  QString deepLinkWorkspaceMatchId;
  QString deepLinkSettingsMatchId;
  QString deepLinkTournamentId;
  QString deepLinkPlayerId;
  QString deepLinkCoachId;
  QString deepLinkRefereeId;
  QString deepLinkTeamId;
  QString deepLinkSocialPostId;
  QString deepLinkNewsId;
  QString pageRoute;
  QString pageObjectId;
  QString streamingScreenId;
  bool openEventsTabOnce = false;

  // "/streaming_service" exactly: the link makes this instance a broadcast screen. Sets the
  // mode and the screen code (the trimmed, bounded "screen" value) and returns true;
  // anything else changes nothing.
  bool captureStreamingScreenDeepLink(const QString& path, const QMap<QString, QString>& query);

  // The link of this run: written by the start-link capture and the route guard before the
  // central controller exists, read and cleared by it afterwards.
  [[nodiscard]] static PendingStartLink& current();
};

}  // namespace model
