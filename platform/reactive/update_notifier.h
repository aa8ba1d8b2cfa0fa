#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace reactive {

// Rebuilds views registered under keys, so that a controller can refresh one part of a
// screen alone: `update(keys)` rebuilds the views registered under any of the keys,
// `update()` every view. Each view is rebuilt at most once per call, in registration order;
// views registered during an update wait for the next one. A view leaves when its object
// is destroyed or its registration is removed.
class UpdateNotifier final {
 public:
  using Id = quint64;
  using Rebuild = std::function<void()>;

  UpdateNotifier() = default;
  UpdateNotifier(const UpdateNotifier&) = delete;
  UpdateNotifier& operator=(const UpdateNotifier&) = delete;

  // Registers `view` under `keys` (none: rebuilt only by `update()`).
  Id add(const QObject* view, QStringList keys, Rebuild rebuild);
  bool remove(Id id);

  void update();
  void update(const QStringList& keys);

  // Live views, in all or under one key.
  [[nodiscard]] int viewCount() const;
  [[nodiscard]] int viewCount(const QString& key) const;

 private:
  struct View {
    Id id;
    QPointer<const QObject> object;
    QStringList keys;
    Rebuild rebuild;
  };

  void rebuild(const std::vector<Id>& ids);

  std::vector<View> views_;
  Id lastId_ = 0;
};

}  // namespace reactive
