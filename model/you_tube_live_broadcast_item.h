#pragma once

#include "model/generated/you_tube_live_broadcast_item_generated.h"

#include <QString>

#include <optional>
#include <utility>

namespace model {

// A live broadcast created on the outside video platform.
class YouTubeLiveBroadcastItem : public YouTubeLiveBroadcastItemGenerated {
 public:
  // ---- broadcast screen links ----
  // The platform's primary RTMP ingest address and its web domain.
  static constexpr const char* kIngestAddress = "rtmp://a.rtmp.youtube.com/live2";
  static constexpr const char* kPlatformDomain = "youtube.com";

  // (stream key, stream address) ready to publish to, or none.
  [[nodiscard]] std::optional<std::pair<QString, QString>> normalizedRtmpTarget() const;
  [[nodiscard]] bool isFieldRequired(const QString& name) const override;
};

}  // namespace model
