#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace deeplink {

// The scheme the installation registers for the program.
inline constexpr const char* kLinkScheme = "zelvaro";
// Longest link the program accepts from outside, in bytes of its text.
inline constexpr int kMaxLinkBytes = 8 * 1024;

// A `zelvaro://` address that parses, within kMaxLinkBytes; none otherwise.
[[nodiscard]] std::optional<QUrl> parseLink(const QString& text);

// The first of the program's arguments that is a link.
[[nodiscard]] std::optional<QUrl> startLinkFromArguments(const QStringList& arguments);

// The link this process was started with.
class StartLink final {
 public:
  StartLink() = delete;

  // The link set by setFromArguments or set; none when there was none.
  [[nodiscard]] static std::optional<QUrl> initial();
  static void setFromArguments(const QStringList& arguments);
  static void set(std::optional<QUrl> link);
};

}  // namespace deeplink
