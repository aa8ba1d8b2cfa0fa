#include "platform/reactive/update_notifier.h"

#include <algorithm>

namespace reactive {

UpdateNotifier::Id UpdateNotifier::add(const QObject* view, QStringList keys, Rebuild rebuild) {
  const Id id = ++lastId_;
  views_.push_back(View{id, view, std::move(keys), std::move(rebuild)});
  return id;
}

bool UpdateNotifier::remove(Id id) {
  const auto found =
      std::find_if(views_.begin(), views_.end(), [id](const View& view) { return view.id == id; });
  if (found == views_.end()) {
    return false;
  }
  views_.erase(found);
  return true;
}

void UpdateNotifier::update() {
  std::vector<Id> ids;
  for (const View& view : views_) {
    ids.push_back(view.id);
  }
  rebuild(ids);
}

void UpdateNotifier::update(const QStringList& keys) {
  std::vector<Id> ids;
  for (const View& view : views_) {
    const bool listed = std::any_of(
        keys.begin(), keys.end(), [&view](const QString& key) { return view.keys.contains(key); });
    if (listed) {
      ids.push_back(view.id);
    }
  }
  rebuild(ids);
}

void UpdateNotifier::rebuild(const std::vector<Id>& ids) {
  // Looked up again for each view: a rebuild may register or remove views.
  for (const Id id : ids) {
    const auto found = std::find_if(views_.begin(), views_.end(),
                                    [id](const View& view) { return view.id == id; });
    if (found == views_.end()) {
      continue;
    }
    if (found->object.isNull()) {
      views_.erase(found);
      continue;
    }
    const Rebuild rebuild = found->rebuild;
    rebuild();
  }
}

int UpdateNotifier::viewCount() const {
  return static_cast<int>(std::count_if(views_.begin(), views_.end(),
                                        [](const View& view) { return !view.object.isNull(); }));
}

int UpdateNotifier::viewCount(const QString& key) const {
  return static_cast<int>(std::count_if(views_.begin(), views_.end(), [&key](const View& view) {
    return !view.object.isNull() && view.keys.contains(key);
  }));
}

}  // namespace reactive
