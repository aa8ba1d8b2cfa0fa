#include "model/model_services.h"

#include <utility>

namespace model {

ModelServices& ModelServices::current() {
  static ModelServices services;
  return services;
}

ModelServices::Scope::Scope(ModelServices services)
    : previous_(std::exchange(current(), std::move(services))) {}

ModelServices::Scope::~Scope() { current() = std::move(previous_); }

}  // namespace model
