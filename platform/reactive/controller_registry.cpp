#include "platform/reactive/controller_registry.h"

#include "platform/runtime/errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <utility>

namespace reactive {
namespace {

QString readableTypeName(const std::type_index& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return QString::fromUtf8(status == 0 && readable ? readable.get() : type.name());
}

}  // namespace

ControllerRegistry::~ControllerRegistry() {
  while (!entries_.empty()) {
    const std::shared_ptr<Controller> controller = std::move(entries_.back().controller);
    entries_.pop_back();
    if (controller) {
      controller->close();
    }
  }
}

ControllerRegistry& ControllerRegistry::instance() {
  static ControllerRegistry registry;
  return registry;
}

void ControllerRegistry::insert(std::type_index type, const QString& tag, Lifetime lifetime,
                                std::shared_ptr<Controller> controller, Factory factory) {
  const bool permanent = lifetime == Lifetime::Permanent;
  entries_.push_back(Entry{++lastSerial_, type, tag, permanent ? std::nullopt : activeOwner_,
                           permanent, controller, std::move(factory)});
  if (controller) {
    controller->start();
  }
}

std::optional<std::size_t> ControllerRegistry::indexOf(std::type_index type,
                                                       const QString& tag) const {
  for (std::size_t index = entries_.size(); index-- > 0;) {
    if (entries_[index].type == type && entries_[index].tag == tag) {
      return index;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> ControllerRegistry::indexOfSerial(quint64 serial) const {
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    if (entries_[index].serial == serial) {
      return index;
    }
  }
  return std::nullopt;
}

Controller* ControllerRegistry::lookup(std::type_index type, const QString& tag) {
  const auto index = indexOf(type, tag);
  if (!index) {
    return nullptr;
  }
  if (entries_[*index].controller) {
    return entries_[*index].controller.get();
  }
  // A lazy entry: the factory may itself find or put controllers, so the entry is looked up
  // again by its serial afterwards.
  const quint64 serial = entries_[*index].serial;
  const Factory factory = entries_[*index].factory;
  std::shared_ptr<Controller> made = factory();
  const auto again = indexOfSerial(serial);
  if (!made || !again) {
    return nullptr;
  }
  Entry& entry = entries_[*again];
  if (entry.controller) {
    return entry.controller.get();
  }
  entry.controller = std::move(made);
  Controller* controller = entry.controller.get();
  controller->start();
  return controller;
}

Controller* ControllerRegistry::require(std::type_index type, const QString& tag) {
  Controller* controller = lookup(type, tag);
  if (!controller) {
    throw runtime::StateError(
        QStringLiteral("no controller of type %1 with tag \"%2\" is registered")
            .arg(readableTypeName(type), tag));
  }
  return controller;
}

bool ControllerRegistry::erase(std::type_index type, const QString& tag, bool force) {
  const auto index = indexOf(type, tag);
  if (!index || (entries_[*index].permanent && !force)) {
    return false;
  }
  const std::shared_ptr<Controller> controller = std::move(entries_[*index].controller);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*index));
  if (controller) {
    controller->close();
  }
  return true;
}

std::vector<std::shared_ptr<Controller>> ControllerRegistry::release(Owner owner) {
  std::vector<std::shared_ptr<Controller>> released;
  for (std::size_t index = entries_.size(); index-- > 0;) {
    if (entries_[index].owner != owner) {
      continue;
    }
    if (entries_[index].controller) {
      released.push_back(std::move(entries_[index].controller));
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  // Closed only after all are out, so that onClose sees a consistent registry.
  for (const auto& controller : released) {
    controller->close();
  }
  return released;
}

}  // namespace reactive
