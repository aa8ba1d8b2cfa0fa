#include "model/support/connect_chat_contract.h"

#include "platform/runtime/bounded_json.h"

#include <QRegularExpression>

#include <set>
#include <string_view>

namespace model {

namespace errors = connect_chat_errors;

namespace {

[[noreturn]] void fail(const char* message) { throw ConnectChatFormatError(message); }

QString textOf(const nlohmann::ordered_json& value) {
  return QString::fromStdString(value.get<std::string>());
}

const nlohmann::ordered_json* member(const nlohmann::ordered_json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

QString connectChatIdentifier(const QString& value) {
  static const QRegularExpression guid(QStringLiteral(
      "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
  if (!guid.match(value).hasMatch() ||
      value == QLatin1String("00000000-0000-0000-0000-000000000000")) {
    fail(errors::kInvalidIdentifier);
  }
  return value.toLower();
}

QString connectChatIdentifier(const nlohmann::ordered_json& value) {
  if (!value.is_string()) fail(errors::kInvalidIdentifier);
  return connectChatIdentifier(textOf(value));
}

QString connectChatRevision(const nlohmann::ordered_json& value) {
  if (!value.is_string()) fail(errors::kMissingRevision);
  const QString revision = textOf(value);
  if (revision.trimmed().isEmpty() || revision.size() > kMaxRevisionLength) {
    fail(errors::kMissingRevision);
  }
  return revision;
}

nlohmann::ordered_json parseConnectChatBody(const QByteArray& body) {
  if (body.size() > kMaxConnectChatBodyBytes) fail(errors::kInvalidResponse);
  try {
    return runtime::parseBoundedJson(
        std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
        kMaxConnectChatDepth);
  } catch (const nlohmann::json::exception&) {
    fail(errors::kInvalidResponse);
  }
}

QString connectChatKindName(ConnectChatKind kind) {
  return kind == ConnectChatKind::zelvaroSupport ? QStringLiteral("zelvaroSupport")
                                                 : QStringLiteral("organizerSupport");
}

const QStringList& ConnectChatContext::allowedTypes() {
  static const QStringList types = {QStringLiteral("CompanyItem"), QStringLiteral("Tournament"),
                                    QStringLiteral("TeamItem"), QStringLiteral("PlayerItem"),
                                    QStringLiteral("MatchItem")};
  return types;
}

ConnectChatContext::ConnectChatContext(const QString& type, const QString& id)
    : id_(connectChatIdentifier(id)) {
  if (!allowedTypes().contains(type)) fail(errors::kUnsupportedContext);
  type_ = type;
}

nlohmann::ordered_json ConnectChatContext::toJson() const {
  return {{"type", type_.toStdString()}, {"id", id_.toStdString()}};
}

SupportRecipient SupportRecipients::serviceRecipient() {
  return {QString(), QStringLiteral("ZELVARO")};
}

SupportRecipients SupportRecipients::fromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object() || runtime::jsonDeeperThan(json, kMaxConnectChatDepth)) {
    fail(errors::kInvalidResponse);
  }
  const auto* revision = member(json, "revision");
  (void)connectChatRevision(revision ? *revision : nlohmann::ordered_json());

  const auto* list = member(json, "organizers");
  if (!list || !list->is_array()) fail(errors::kMissingRecipientList);
  if (list->size() > kMaxRecipients) fail(errors::kInvalidResponse);

  SupportRecipients result;
  std::set<QString> seen;
  for (const auto& entry : *list) {
    if (!entry.is_object()) fail(errors::kInvalidResponse);
    const auto* name = member(entry, "name");
    if (!name || !name->is_string()) fail(errors::kInvalidRecipientName);
    const auto* id = member(entry, "id");
    const QString organizerId = connectChatIdentifier(id ? *id : nlohmann::ordered_json());
    const QString organizerName = textOf(*name);
    if (organizerName.trimmed().isEmpty()) fail(errors::kMissingRecipientName);
    if (organizerName.size() > kMaxRecipientNameLength) fail(errors::kInvalidRecipientName);
    if (!seen.insert(organizerId).second) fail(errors::kDuplicateRecipient);
    result.organizers_.push_back({organizerId, organizerName});
  }

  const auto* byDefault = member(json, "defaultRecipient");
  if (!byDefault || !byDefault->is_object()) fail(errors::kInvalidResponse);
  const auto* kind = member(*byDefault, "kind");
  const QString kindText = kind && kind->is_string() ? textOf(*kind) : QString();
  const auto* organizerId = member(*byDefault, "organizerId");
  if (kindText == QLatin1String("zelvaro")) {
    if (organizerId && !organizerId->is_null()) fail(errors::kInvalidDefaultRecipient);
    result.defaultRecipient_ = serviceRecipient();
  } else if (kindText == QLatin1String("organizer")) {
    const QString wanted =
        connectChatIdentifier(organizerId ? *organizerId : nlohmann::ordered_json());
    int found = 0;
    for (const auto& recipient : result.organizers_) {
      if (recipient.id == wanted) {
        ++found;
        result.defaultRecipient_ = recipient;
      }
    }
    if (found != 1) fail(errors::kDefaultRecipientUnavailable);
  } else {
    fail(errors::kUnknownDefaultRecipient);
  }
  return result;
}

ConnectChatResolution connectChatResolutionFromResponse(int status,
                                                        const nlohmann::ordered_json& json) {
  if (!json.is_object() || runtime::jsonDeeperThan(json, kMaxConnectChatDepth)) {
    fail(errors::kInvalidRoomResolution);
  }
  const auto* state = member(json, "state");
  const QString stateText = state && state->is_string() ? textOf(*state) : QString();
  if (status == 202 && stateText == QLatin1String("pending") && !json.contains("roomId")) {
    const auto* retry = member(json, "retryAfterSeconds");
    if (!retry || !retry->is_number_integer() || retry->get<std::int64_t>() <= 0) {
      fail(errors::kInvalidRetryInterval);
    }
    return ConnectChatPending{std::chrono::seconds(retry->get<std::int64_t>())};
  }
  if (status == 200 && stateText == QLatin1String("ready")) {
    const auto* roomId = member(json, "roomId");
    const auto* canRead = member(json, "canRead");
    const auto* canWrite = member(json, "canWrite");
    if (!roomId || !roomId->is_number_integer() || roomId->get<std::int64_t>() <= 0 || !canRead ||
        !canRead->is_boolean() || !canWrite || !canWrite->is_boolean()) {
      fail(errors::kInvalidRoomReadiness);
    }
    const auto* revision = member(json, "revision");
    ConnectChatReady ready;
    ready.revision = connectChatRevision(revision ? *revision : nlohmann::ordered_json());
    ready.roomId = roomId->get<std::int64_t>();
    ready.canRead = canRead->get<bool>();
    ready.canWrite = canWrite->get<bool>();
    return ready;
  }
  fail(errors::kInvalidRoomResolution);
}

ConnectChatApiException::ConnectChatApiException(int status)
    : status_(status), text_("ConnectChatApiException(status=" + std::to_string(status) + ")") {}

QString ConnectChatApiException::toString() const { return QString::fromStdString(text_); }

}  // namespace model
