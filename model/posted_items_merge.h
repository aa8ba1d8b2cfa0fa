#pragma once

#include <QSet>

#include <vector>

namespace model {

// The freshly posted items a list does not hold yet, in their posted order: an item whose key
// the list already has, and a later item with the key of an earlier one, are left out.
template <class Item, class Key, class KeyOf>
[[nodiscard]] std::vector<Item> itemsToAppendAfterPost(const std::vector<Item>& posted,
                                                       QSet<Key> keys, KeyOf keyOf) {
  std::vector<Item> append;
  for (const Item& item : posted) {
    const qsizetype before = keys.size();
    keys.insert(keyOf(item));
    if (keys.size() != before) append.push_back(item);
  }
  return append;
}

}  // namespace model
