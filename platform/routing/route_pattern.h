#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace routing {

// A route name such as "/match/:id": literal segments match exactly (letter case included),
// ":name" segments match any one segment and yield it, percent-decoded, as a parameter.
// Empty segments are ignored, so "/match/" and "/match" are the same path.
class RoutePattern final {
 public:
  explicit RoutePattern(const QString& name);

  // The path parameters when `path` matches, none otherwise.
  [[nodiscard]] std::optional<QMap<QString, QString>> match(const QString& path) const;

  // Of two patterns that fit a path, the one with more literal segments wins
  // ("/match/new" over "/match/:id").
  [[nodiscard]] int literalCount() const { return literalCount_; }

 private:
  struct Segment {
    QString text;
    bool parameter;
  };

  QList<Segment> segments_;
  int literalCount_ = 0;
};

}  // namespace routing
