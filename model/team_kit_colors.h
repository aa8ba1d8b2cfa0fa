#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

namespace model {

class MatchItem;

using KitColor = std::uint32_t;  // 32-bit ARGB
using KitColorRow = std::vector<KitColor>;

// The kit service refuses to change kits during a live match.
class UniformLiveMatchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The kit service could not confirm that a kit colour was saved.
class InvalidMatchUniformConfirmation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A colour whose alpha byte is 0 is unset.
[[nodiscard]] bool uniformColorIsUnset(KitColor color);
// The red, green and blue bytes as six lower-case hexadecimal digits.
[[nodiscard]] QString uniformColorLabel(KitColor color);
// The eleven preset colours, which never enter the custom row.
[[nodiscard]] const KitColorRow& uniformPresetColors();

// At most 5 custom colours, newest first; the kit's current colours are the last to go.
[[nodiscard]] KitColorRow customColorRow(const KitColorRow& candidates, const KitColorRow& current,
                                         bool newestFirst = false);
void rememberCustomColor(KitColorRow& row, KitColor color, const KitColorRow& current);

// "Home kit", "Away kit", then "Kit 3" and on.
[[nodiscard]] QString teamUniformDefaultName(int existingKits);

enum class KitColorErrorText {
  forbidden,
  serverRefusal,
  unconfirmed,
  live,
  generic,
  connectionOrRights
};
[[nodiscard]] KitColorErrorText classifyKitColorError(const std::exception_ptr& error);
// The text to show for a failed kit colour operation.
[[nodiscard]] QString kitErrorText(const std::exception_ptr& error);
// Whether the failure is worth a crash report: not the live-match refusal, not a connection
// failure, not a refusal of the request (4xx).
[[nodiscard]] bool shouldReportKitFailure(const std::exception_ptr& error);
void reportKitFailure(const std::exception_ptr& error, const QString& stackTrace);

// The match status as an integer; none when the match holds none or it does not read as one.
[[nodiscard]] std::optional<int> matchStatusNumber(const MatchItem& match);
// While the match is under way (status 1 to 4) only the first permission counts; otherwise
// either does.
[[nodiscard]] bool mayEditRosterOrKit(bool firstPermission, bool secondPermission,
                                      std::optional<int> statusNumber);

}  // namespace model
