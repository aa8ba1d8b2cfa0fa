#include "platform/http/flow_context.h"

#include <utility>

namespace http {
namespace {

FlowContext::Value& slot() {
  thread_local FlowContext::Value value;
  return value;
}

}  // namespace

FlowContext::Value FlowContext::current() { return slot(); }

FlowContext::Installed::Installed(Value value)
    : previous_(std::exchange(slot(), std::move(value))) {}

FlowContext::Installed::~Installed() { slot() = std::move(previous_); }

}  // namespace http
