#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <vector>

namespace navigation {

// Interceptions that may hold a navigation away from a location (an unsaved form asking
// first). UI thread only.
class BrowserRouteExitGuard final {
 public:
  BrowserRouteExitGuard() = delete;

  struct Interception {
    // Whether the interception holds now.
    std::function<bool()> active;
    // The location it guards.
    QString location;
    // What runs instead of the navigation (a confirmation); started, not awaited.
    std::function<QCoro::Task<>()> request;
  };

  // Registers or replaces the interception of `owner`.
  static void add(const void* owner, Interception interception);
  static void remove(const void* owner);
  [[nodiscard]] static int size();

  // True when the newest interception of `location` that is active holds the navigation
  // (its request is then started). With no interceptions: false.
  [[nodiscard]] static QCoro::Task<bool> intercept(QString location);

 private:
  struct Entry {
    const void* owner;
    Interception interception;
  };
  static std::vector<Entry>& _entries();
};

}  // namespace navigation
