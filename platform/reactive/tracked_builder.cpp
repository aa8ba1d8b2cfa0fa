#include "platform/reactive/tracked_builder.h"

namespace reactive {

TrackedBuilder::TrackedBuilder(Builder builder, QWidget* parent)
    : DataListener(parent), builder_(std::move(builder)) {
  build();
}

QWidget* TrackedBuilder::buildReactive() { return builder_ ? builder_() : nullptr; }

}  // namespace reactive
