#pragma once

#include "platform/routing/binding.h"

#include <functional>
#include <memory>
#include <utility>

namespace routing {

// A binding made from a function, for routes that need no binding class of their own.
class FunctionBinding final : public Binding {
 public:
  using Function = std::function<void(reactive::ControllerRegistry&, const Route&)>;

  explicit FunctionBinding(Function function) : function_(std::move(function)) {}

  [[nodiscard]] static std::shared_ptr<Binding> make(Function function) {
    return std::make_shared<FunctionBinding>(std::move(function));
  }

  void dependencies(reactive::ControllerRegistry& registry, const Route& route) override {
    function_(registry, route);
  }

 private:
  Function function_;
};

}  // namespace routing
