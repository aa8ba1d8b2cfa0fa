#pragma once

#include "model/enums/enum_localization.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace model {

// One value of a generated enumeration: its integer and its names.
struct EnumEntry {
  std::int64_t value;
  enum_localization::EnumNames names;
};

// The value objects of one generated enumeration. A value getter hands out a shared object,
// immutable to its callers: one per value and language, made on first read in that
// language, so a getter called in a loop allocates nothing. The registry is given new
// objects of the current language whenever it is initialised (it is rebuilt on a change of
// language and hands out mutable values) — except for an enumeration whose names are the
// same in every language: there each value is one object, shared by getters and registry.
// Everything runs on the UI thread; nothing is locked.
template <class E, std::size_t N>
class EnumValueCache final {
 public:
  constexpr EnumValueCache(const EnumEntry (&entries)[N], bool oneObjectPerValue)
      : entries_(entries), oneObjectPerValue_(oneObjectPerValue) {}

  // The shared object of the value at the position in the entries.
  [[nodiscard]] std::shared_ptr<const E> get(std::size_t position) {
    return made(position, oneObjectPerValue_ ? enum_localization::EnumLanguage::english
                                             : enum_localization::enumTran());
  }

  // The registry's values, in the order of the positions given.
  [[nodiscard]] std::vector<std::shared_ptr<E>> registryValues(
      std::initializer_list<std::size_t> positions) {
    const enum_localization::EnumLanguage language = enum_localization::enumTran();
    std::vector<std::shared_ptr<E>> values;
    values.reserve(positions.size());
    for (const std::size_t position : positions) {
      values.push_back(oneObjectPerValue_ ? made(position, enum_localization::EnumLanguage::english)
                                          : make(position, language));
    }
    return values;
  }

 private:
  [[nodiscard]] std::shared_ptr<E> make(std::size_t position,
                                        enum_localization::EnumLanguage language) const {
    const EnumEntry& entry = entries_[position];
    return std::make_shared<E>(entry.value, enum_localization::nameOf(entry.names, language));
  }

  [[nodiscard]] const std::shared_ptr<E>& made(std::size_t position,
                                               enum_localization::EnumLanguage language) {
    std::shared_ptr<E>& value = made_[static_cast<std::size_t>(language)][position];
    if (!value) value = make(position, language);
    return value;
  }

  const EnumEntry* entries_;
  bool oneObjectPerValue_;
  std::array<std::array<std::shared_ptr<E>, N>, enum_localization::kEnumLanguageCount> made_{};
};

}  // namespace model
