#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace model {

class PageSettingsItem;
enum class EPageElementColor;

// A colour as a 32-bit ARGB value.
using Argb = std::uint32_t;

// The colour of a colour text as the page settings store it: "…(0xAARRGGBB)…" or plain
// hexadecimal ARGB digits. Empty text is opaque white; text that does not parse is 0.
[[nodiscard]] Argb colorFromText(const QString& text);

class TournamentFunction {
 public:
  // The theme colour of a page element (`element`: an EPageElement value) from the page
  // settings on screen: the given ones, else the registered controller's. None when there
  // are none (no controller registered included) or they have no row for the element.
  [[nodiscard]] static std::optional<Argb> themeColor(
      EPageElementColor color, int element,
      std::optional<std::shared_ptr<PageSettingsItem>> current = std::nullopt);
  // As themeColor from the registered controller, but none also for an empty colour text.
  [[nodiscard]] static std::optional<Argb> themeColorIfSet(EPageElementColor color, int element);
};

}  // namespace model
