#pragma once

#include <memory>

namespace http {

// A value that belongs to an asynchronous flow (one chain of coroutines awaiting each other).
class FlowValue {
 public:
  virtual ~FlowValue() = default;
};

// The ambient value of the running flow, such as the cancel scope of a request. The awaits
// that suspend a flow (HttpClient::send, resumeInFlow) take the value when the flow suspends
// and make it current again while they resume it, so other flows that run in between never
// see it. A flow that awaits something else resumes without a value.
class FlowContext final {
 public:
  using Value = std::shared_ptr<const FlowValue>;

  [[nodiscard]] static Value current();

  // Makes a value current for the lifetime of the guard, then restores the previous one.
  class Installed final {
   public:
    explicit Installed(Value value);
    ~Installed();
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

   private:
    Value previous_;
  };

  FlowContext() = delete;
};

}  // namespace http
