#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace runnertest {

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class ScopedEnvironment final {
 public:
  ScopedEnvironment(const char* name, std::optional<QByteArray> value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) {
      previous_ = qgetenv(name);
    }
    if (value) {
      qputenv(name, *value);
    } else {
      qunsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (previous_) {
      qputenv(name_, *previous_);
    } else {
      qunsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<QByteArray> previous_;
};

}  // namespace runnertest
