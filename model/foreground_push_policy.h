#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace preferences {
class PreferenceStore;
}

namespace model {

// The device's memory that lets the automatic live line-ups of a broadcast screen start at
// most once per match, also across screens of one device.
class AutoLiveLineupsStore final {
 public:
  using StoreProvider = std::function<std::shared_ptr<preferences::PreferenceStore>()>;
  static constexpr const char* kKeyPrefix = "broadcast_auto_live_lineups_start_v2_";

  // The device's default preference store unless another is given.
  explicit AutoLiveLineupsStore(StoreProvider store = {});

  // The key of a match id: its 32 hexadecimal digits (dashes removed, lower case, not all
  // zeros) after the prefix; none for any other id.
  [[nodiscard]] static std::optional<QString> keyFor(const QString& matchId);

  // Whether the line-ups were shown for the match; none without a key or when the store fails.
  [[nodiscard]] std::optional<bool> hasShown(const QString& matchId) const;

  // Shows once per match: marks the match before showing (so a parallel screen cannot show
  // too), runs the show action while still wanted, and removes the mark again when the
  // action did not show. Calls run one at a time in the order made. Failures give false.
  [[nodiscard]] QCoro::Task<bool> showOnce(QString matchId, std::function<bool()> stillWanted,
                                           std::function<QCoro::Task<bool>()> show);

 private:
  [[nodiscard]] QCoro::Task<bool> runOnce(QString matchId, std::function<bool()> stillWanted,
                                          std::function<QCoro::Task<bool>()> show);
  StoreProvider store_;
};

}  // namespace model
