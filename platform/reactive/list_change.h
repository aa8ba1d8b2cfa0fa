#pragma once

namespace reactive {

// One change of an ObservableList: `count` items from `first` were inserted, removed or
// replaced, or the whole list was reset (first 0, count the new size).
struct ListChange {
  enum class Kind { Inserted, Removed, Replaced, Reset };

  Kind kind = Kind::Reset;
  int first = 0;
  int count = 0;

  friend bool operator==(const ListChange&, const ListChange&) = default;
};

}  // namespace reactive
