#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace service {

// A link to the player of one's own recorded playback, kept across the start-up so that
// the player reopens once the data is loaded.
class OwnPlaybackRouteRestore final {
 public:
  OwnPlaybackRouteRestore() = delete;

  static constexpr const char* kRoute = "/video_player_events_page";

  // For the player route only: the location to restore,
  // "/video_player_events_page?own=<id>&start=<start>", when the parameters name an own
  // playback (a GUID "own") and a start ("live" or an ISO date-time); none otherwise. The
  // playback selection object of the player screen is not built yet, so `arguments` adds
  // nothing: only the route parameters count.
  [[nodiscard]] static std::optional<QString> capture(const QString& routeName,
                                                      const QMap<QString, QString>& parameters,
                                                      const QVariant& arguments);
};

}  // namespace service
