#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace modeltest {

// Sets the process's local zone for the life of the object and puts the previous one back.
class ZoneGuard final {
 public:
  explicit ZoneGuard(const char* zone) {
    if (const char* saved = std::getenv("TZ")) saved_ = std::string(saved);
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ZoneGuard(const ZoneGuard&) = delete;
  ZoneGuard& operator=(const ZoneGuard&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace modeltest
