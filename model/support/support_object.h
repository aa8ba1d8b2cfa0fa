#pragma once

#include "data_framework/records/zym_data_item.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace model {

// What an object attached to a support request is.
enum class SupportObjectKind {
  tournament,
  team,
  player,
  match,
  matchEvent,
  club,
  company,
  stadium,
  news
};

// One object a support request is about. Two references are equal when kind and id are.
class SupportObjectRef final {
 public:
  SupportObjectRef(SupportObjectKind kind, QString id, QString title = {}, QString matchId = {})
      : kind_(kind), id_(std::move(id)), title_(std::move(title)), matchId_(std::move(matchId)) {}

  [[nodiscard]] SupportObjectKind kind() const { return kind_; }
  // The object's GUID (a match event's own GUID for matchEvent).
  [[nodiscard]] const QString& id() const { return id_; }
  // The item's display text; empty for references read from a link.
  [[nodiscard]] const QString& title() const { return title_; }
  // The event's match for matchEvent, else empty.
  [[nodiscard]] const QString& matchId() const { return matchId_; }

  // The kind's label in the current language.
  [[nodiscard]] QString kindLabel() const;
  // "<label>: <title>", or "<label>: <id>" without a title.
  [[nodiscard]] QString toString() const;

  [[nodiscard]] bool operator==(const SupportObjectRef& other) const {
    return kind_ == other.kind_ && id_ == other.id_;
  }

 private:
  SupportObjectKind kind_;
  QString id_;
  QString title_;
  QString matchId_;
};

[[nodiscard]] inline std::size_t qHash(const SupportObjectRef& ref, std::size_t seed = 0) {
  return ::qHash(ref.id(), seed) ^ (static_cast<std::size_t>(ref.kind()) * 0x9e3779b9u);
}

// The web address application links are built on; a deployment value with a public
// default, replaceable for other deployments and tests.
[[nodiscard]] QString supportWebBaseUrl();
void setSupportWebBaseUrl(const QString& base);

namespace SupportObjectLinks {
// A reference to a loaded item; none for an empty item or a type that cannot be attached.
[[nodiscard]] std::optional<SupportObjectRef> fromDataItem(const zym::ZymDataItem& item);
// The absolute web link of the object's page.
[[nodiscard]] QString buildUrl(const SupportObjectRef& ref);
// The reference an application link names, or none.
[[nodiscard]] std::optional<SupportObjectRef> tryParse(const QString& link);
// The distinct references of all application links in a text, in order of appearance.
[[nodiscard]] QList<SupportObjectRef> extractAll(const QString& text);
}  // namespace SupportObjectLinks

// A support request being written: its text and the objects it is about.
class SupportRequestDraft final {
 public:
  explicit SupportRequestDraft(QList<SupportObjectRef> objects = {})
      : objects(std::move(objects)) {}

  QString text;
  QList<SupportObjectRef> objects;

  [[nodiscard]] bool isEmpty() const { return text.trimmed().isEmpty() && objects.isEmpty(); }
  // The message sent from the draft: the text, then the attached objects with their links.
  [[nodiscard]] QString buildMessageBody() const;
  // Attaches the objects of links found in the text, except those the user removed and
  // those already attached; returns how many were added.
  int absorbLinksFromText(const QSet<SupportObjectRef>& dismissed);
};

class ConnectChatContext;

// The object context passed to the server when a support room is chosen: only for a draft
// with exactly one object of a kind the server knows.
[[nodiscard]] std::optional<ConnectChatContext> supportChatContextForDraft(
    const SupportRequestDraft* draft);

}  // namespace model
