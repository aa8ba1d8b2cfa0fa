#pragma once

// Reading a whole list page by page.

#include "platform/runtime/errors.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace model {

// One page of a paged read.
template <class T>
struct ZymPage {
  std::vector<T> items;
};

inline constexpr int kZymPageSize = 100;

// Reads pages of 100 from top 0 until a page holds fewer than 100 items, keeps each key
// once, and answers the items sorted by key. An item without a key, or a page that adds
// nothing new (a server that ignores `top` would otherwise loop for ever), fails with a
// runtime::StateError.
template <class T>
[[nodiscard]] QCoro::Task<std::vector<T>> loadAllZymPages(
    std::function<QCoro::Task<ZymPage<T>>(int top, int count)> fetchPage,
    std::function<QString(const T&)> keyOf) {
  std::map<QString, T> byKey;
  int top = 0;
  while (true) {
    const ZymPage<T> page = co_await fetchPage(top, kZymPageSize);
    if (page.items.empty()) break;
    bool progressed = false;
    for (const T& item : page.items) {
      const QString key = keyOf(item);
      if (key.isEmpty()) {
        throw runtime::StateError(
            QStringLiteral("ZYM pagination returned an item without a stable key at top=%1")
                .arg(top));
      }
      if (byKey.emplace(key, item).second) progressed = true;
    }
    if (!progressed) {
      throw runtime::StateError(
          QStringLiteral("ZYM pagination made no progress at top=%1").arg(top));
    }
    top += static_cast<int>(page.items.size());
    if (static_cast<int>(page.items.size()) < kZymPageSize) break;
  }
  std::vector<T> items;
  items.reserve(byKey.size());
  for (auto& [key, item] : byKey) items.push_back(std::move(item));
  co_return items;
}

}  // namespace model
