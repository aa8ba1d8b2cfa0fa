#pragma once

#include "platform/reactive/data_listener.h"

#include <functional>
#include <utility>

namespace reactive {

// A DataListener whose content comes from a callback.
class TrackedBuilder final : public DataListener {
  Q_OBJECT

 public:
  using Builder = std::function<QWidget*()>;

  explicit TrackedBuilder(Builder builder, QWidget* parent = nullptr);

  // Used from the next rebuild on: a new builder alone does not replace the content.
  void setBuilder(Builder builder) { builder_ = std::move(builder); }

 protected:
  QWidget* buildReactive() override;

 private:
  Builder builder_;
};

}  // namespace reactive
