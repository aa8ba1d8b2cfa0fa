#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace model {

// An answer of the connect-chat endpoints that breaks the contract. The message is one of a
// fixed set of English texts naming the first rule that failed; callers treat any of them as
// "not available".
class ConnectChatFormatError final : public std::runtime_error {
 public:
  explicit ConnectChatFormatError(const char* message) : std::runtime_error(message) {}
  [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
};

// The messages of ConnectChatFormatError.
namespace connect_chat_errors {
inline constexpr const char* kInvalidIdentifier = "Invalid domain identifier";
inline constexpr const char* kMissingRevision = "Missing membership revision";
inline constexpr const char* kMissingRecipientList = "Missing recipient list";
inline constexpr const char* kInvalidResponse = "Invalid chat response";
inline constexpr const char* kInvalidRecipientName = "Invalid recipient name";
inline constexpr const char* kMissingRecipientName = "Missing recipient name";
inline constexpr const char* kDuplicateRecipient = "Duplicate recipient";
inline constexpr const char* kInvalidDefaultRecipient = "Invalid default recipient";
inline constexpr const char* kDefaultRecipientUnavailable = "Default recipient unavailable";
inline constexpr const char* kUnknownDefaultRecipient = "Unknown default recipient";
inline constexpr const char* kInvalidRetryInterval = "Invalid retry interval";
inline constexpr const char* kInvalidRoomReadiness = "Invalid room readiness";
inline constexpr const char* kInvalidRoomResolution = "Invalid room resolution";
inline constexpr const char* kUnsupportedContext = "Unsupported chat context";
}  // namespace connect_chat_errors

// Bounds on what the contract accepts from the server: the answers are small, so anything
// larger or deeper is refused before it is walked.
inline constexpr int kMaxConnectChatDepth = 8;
inline constexpr qsizetype kMaxConnectChatBodyBytes = 1 << 20;
inline constexpr std::size_t kMaxRecipients = 1000;
inline constexpr qsizetype kMaxRecipientNameLength = 512;
inline constexpr qsizetype kMaxRevisionLength = 256;

// A GUID other than the all-zero one, in lower case; anything else throws "Invalid domain
// identifier".
[[nodiscard]] QString connectChatIdentifier(const nlohmann::ordered_json& value);
[[nodiscard]] QString connectChatIdentifier(const QString& value);
// A text that is not blank, unchanged; anything else throws "Missing membership revision".
[[nodiscard]] QString connectChatRevision(const nlohmann::ordered_json& value);

// Decodes an answer body within the bounds above; anything else throws "Invalid chat response".
[[nodiscard]] nlohmann::ordered_json parseConnectChatBody(const QByteArray& body);

// The target of a support room: the product's own support team, or an organiser. The value
// name is what the connect-chat client sends as the target kind.
enum class ConnectChatKind { zelvaroSupport, organizerSupport };
[[nodiscard]] QString connectChatKindName(ConnectChatKind kind);

struct ConnectChatTarget final {
  ConnectChatKind kind = ConnectChatKind::zelvaroSupport;
  // The organiser's id for organizerSupport; empty for the product's team.
  QString organizerId;
};

// The object a support room is chosen for; only the five types below are accepted.
class ConnectChatContext final {
 public:
  // Validates the id first (identifier rule), then the type; throws ConnectChatFormatError.
  ConnectChatContext(const QString& type, const QString& id);

  [[nodiscard]] const QString& type() const { return type_; }
  [[nodiscard]] const QString& id() const { return id_; }
  [[nodiscard]] nlohmann::ordered_json toJson() const;
  [[nodiscard]] static const QStringList& allowedTypes();

 private:
  QString type_;
  QString id_;
};

struct SupportRecipient final {
  // Lower case; empty for the service recipient.
  QString id;
  QString name;
  [[nodiscard]] bool operator==(const SupportRecipient&) const = default;
};

// The organisers a support request may go to, in the server's order, and the default one.
class SupportRecipients final {
 public:
  // The product's own support team: no id.
  [[nodiscard]] static SupportRecipient serviceRecipient();

  // Throws ConnectChatFormatError for the first rule that fails.
  [[nodiscard]] static SupportRecipients fromJson(const nlohmann::ordered_json& json);

  [[nodiscard]] const std::vector<SupportRecipient>& organizers() const { return organizers_; }
  [[nodiscard]] const SupportRecipient& defaultRecipient() const { return defaultRecipient_; }

 private:
  std::vector<SupportRecipient> organizers_;
  SupportRecipient defaultRecipient_;
};

struct ConnectChatPending final {
  std::chrono::seconds retryAfter{0};
};

struct ConnectChatReady final {
  std::int64_t roomId = 0;
  QString revision;
  bool canRead = false;
  bool canWrite = false;
};

using ConnectChatResolution = std::variant<ConnectChatPending, ConnectChatReady>;

// The room state of a resolve call from its HTTP status and JSON body; throws
// ConnectChatFormatError.
[[nodiscard]] ConnectChatResolution connectChatResolutionFromResponse(
    int status, const nlohmann::ordered_json& json);

// A refused connect-chat call.
class ConnectChatApiException final : public std::exception {
 public:
  explicit ConnectChatApiException(int status);
  [[nodiscard]] int status() const { return status_; }
  [[nodiscard]] QString toString() const;
  [[nodiscard]] const char* what() const noexcept override { return text_.c_str(); }

 private:
  int status_;
  std::string text_;
};

}  // namespace model
