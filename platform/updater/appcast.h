#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <stdexcept>
#include <vector>

namespace updater {

// One release offered by a release feed (an RSS "appcast": an <item> with an <enclosure>).
struct AppcastItem {
  QString title;
  // The release's version ("1.4.2"); the feed's version attribute or element.
  QString version;
  // The version shown to people; empty when the feed gives none.
  QString displayVersion;
  QUrl url;
  // The archive's size as the feed announces it; none when it gives none.
  std::optional<qint64> length;
  // The Ed25519 signature of the archive, base64 as in the feed; empty when unsigned.
  QByteArray signature;
};

class AppcastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Limits of a feed we read; beyond them the feed is refused.
inline constexpr qint64 kMaxAppcastBytes = 1024 * 1024;
inline constexpr int kMaxAppcastDepth = 16;
inline constexpr int kMaxAppcastItems = 500;

// The items of a feed. Elements and attributes are matched by their local names, whatever
// namespace prefix the feed uses. Throws AppcastError on malformed XML, a feed beyond the
// limits above, or an item whose enclosure has no address.
[[nodiscard]] std::vector<AppcastItem> parseAppcast(const QByteArray& xml);

// The newest item whose version is a release version higher than `installed` (the part
// before "+" counts), or none.
[[nodiscard]] std::optional<AppcastItem> newestUpdate(const std::vector<AppcastItem>& items,
                                                      const QString& installed);

}  // namespace updater
