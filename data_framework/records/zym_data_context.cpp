#include "data_framework/records/zym_data_context.h"

#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_options.h"
#include "data_framework/records/zym_record_persistence.h"
#include "platform/runtime/context_slots.h"

#include <utility>

namespace zym {

namespace {

ZymDataContext*& currentContext() {
  static ZymDataContext* context = nullptr;
  return context;
}

}  // namespace

ZymDataContext::ZymDataContext()
    : client_(new ZymDataClient()),
      options_(std::make_unique<ZymDataOptions>()),
      ownSlots_(std::make_unique<runtime::ContextSlots>()),
      slots_(ownSlots_.get()) {}

ZymDataContext::ZymDataContext(AdoptTag, runtime::ContextSlots& adopted)
    : client_(new ZymDataClient()),
      options_(std::make_unique<ZymDataOptions>()),
      slots_(&adopted) {}

ZymDataContext::~ZymDataContext() {
  // A context still current when it goes would leave a dangling current one behind.
  if (currentContext() == this) {
    currentContext() = nullptr;
    runtime::ContextSlots::makeCurrent(nullptr);
  }
  ownSlots_.reset();
}

ZymDataContext& ZymDataContext::current() {
  if (ZymDataContext* context = currentContext()) return *context;
  // Never destroyed: static destructors run in no useful order, and the device store's
  // connections may be gone by then.
  static ZymDataContext* const fallback =
      new ZymDataContext(AdoptTag{}, runtime::ContextSlots::processDefault());
  return *fallback;
}

void ZymDataContext::setRecordPersistence(std::shared_ptr<ZymRecordPersistence> persistence) {
  recordPersistence_ = std::move(persistence);
}

ZymDataContext::Scope::Scope(ZymDataContext& context)
    : previous_(std::exchange(currentContext(), &context)),
      previousSlots_(runtime::ContextSlots::makeCurrent(context.slots_)) {}

ZymDataContext::Scope::~Scope() {
  currentContext() = previous_;
  runtime::ContextSlots::makeCurrent(previousSlots_);
}

}  // namespace zym
