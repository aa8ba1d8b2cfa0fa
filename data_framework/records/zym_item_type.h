#pragma once

#include <QString>

#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace zym {

class ZymDataItem;

// A record type as a value: what field kinds hold as their referent type and what the data
// client keys its tables by. Made from the static type (`of<T>()`), it can also tell
// whether a record is an instance of T or of a subtype; made from a record's runtime type
// alone (`ofInstance`), it knows exact matches only until `of<T>()` has been called once for
// that type (registering a type does that).
class ZymItemType final {
 public:
  // No type.
  ZymItemType() = default;

  template <class T>
  [[nodiscard]] static ZymItemType of() {
    return ZymItemType(describe(typeid(T), &isInstanceOf<T>));
  }
  [[nodiscard]] static ZymItemType ofInstance(const ZymDataItem& item);
  [[nodiscard]] static ZymItemType ofTypeInfo(const std::type_info& info);

  [[nodiscard]] bool isNone() const { return descriptor_ == nullptr; }
  explicit operator bool() const { return descriptor_ != nullptr; }
  // The class name without namespaces ("Tournament"): the type's own name in the registry.
  [[nodiscard]] const QString& name() const;
  [[nodiscard]] std::type_index index() const;
  // Whether the record is of this type or of a type derived from it.
  [[nodiscard]] bool isInstance(const ZymDataItem& item) const;
  [[nodiscard]] bool isBaseRecordType() const;

  [[nodiscard]] bool operator==(const ZymItemType& other) const {
    return descriptor_ == other.descriptor_;
  }
  [[nodiscard]] std::size_t hash() const { return std::hash<const void*>()(descriptor_); }

  struct Descriptor;

 private:
  using InstanceTest = bool (*)(const ZymDataItem&);

  template <class T>
  static bool isInstanceOf(const ZymDataItem& item) {
    if constexpr (std::is_same_v<T, ZymDataItem>) {
      return true;
    } else {
      return dynamic_cast<const T*>(&item) != nullptr;
    }
  }

  static const Descriptor* describe(const std::type_info& info, InstanceTest test);

  explicit ZymItemType(const Descriptor* descriptor) : descriptor_(descriptor) {}

  const Descriptor* descriptor_ = nullptr;
};

}  // namespace zym

template <>
struct std::hash<zym::ZymItemType> {
  std::size_t operator()(const zym::ZymItemType& type) const noexcept { return type.hash(); }
};
