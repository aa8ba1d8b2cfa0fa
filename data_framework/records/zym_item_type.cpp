#include "data_framework/records/zym_item_type.h"

#include "data_framework/records/zym_data_item.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace zym {

struct ZymItemType::Descriptor {
  const std::type_info* info;
  QString name;
  InstanceTest test;
};

namespace {

QString classNameOf(const std::type_info& info) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  QString full = status == 0 && demangled != nullptr ? QString::fromUtf8(demangled)
                                                     : QString::fromUtf8(info.name());
  std::free(demangled);
  // Namespaces are not part of a type's own name; template arguments are left alone.
  const qsizetype templateStart = full.indexOf(QLatin1Char('<'));
  const QString head = templateStart < 0 ? full : full.left(templateStart);
  const qsizetype lastScope = head.lastIndexOf(QLatin1String("::"));
  return lastScope < 0 ? full : full.mid(lastScope + 2);
}

std::unordered_map<std::type_index, std::unique_ptr<ZymItemType::Descriptor>>& descriptors() {
  static std::unordered_map<std::type_index, std::unique_ptr<ZymItemType::Descriptor>> all;
  return all;
}

}  // namespace

const ZymItemType::Descriptor* ZymItemType::describe(const std::type_info& info,
                                                     InstanceTest test) {
  auto& all = descriptors();
  auto found = all.find(std::type_index(info));
  if (found == all.end()) {
    auto descriptor = std::make_unique<Descriptor>(Descriptor{&info, classNameOf(info), test});
    found = all.emplace(std::type_index(info), std::move(descriptor)).first;
  } else if (found->second->test == nullptr && test != nullptr) {
    found->second->test = test;
  }
  return found->second.get();
}

ZymItemType ZymItemType::ofInstance(const ZymDataItem& item) { return ofTypeInfo(typeid(item)); }

ZymItemType ZymItemType::ofTypeInfo(const std::type_info& info) {
  return ZymItemType(describe(info, nullptr));
}

const QString& ZymItemType::name() const {
  static const QString none;
  return descriptor_ != nullptr ? descriptor_->name : none;
}

std::type_index ZymItemType::index() const {
  return descriptor_ != nullptr ? std::type_index(*descriptor_->info)
                                : std::type_index(typeid(void));
}

bool ZymItemType::isInstance(const ZymDataItem& item) const {
  if (descriptor_ == nullptr) return false;
  if (descriptor_->test != nullptr) return descriptor_->test(item);
  return typeid(item) == *descriptor_->info;
}

bool ZymItemType::isBaseRecordType() const {
  return descriptor_ != nullptr && *descriptor_->info == typeid(ZymDataItem);
}

}  // namespace zym
