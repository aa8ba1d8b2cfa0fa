#pragma once

#include "platform/reactive/completer.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/exit_check.h"
#include "platform/routing/function_binding.h"
#include "platform/routing/middleware.h"
#include "platform/routing/page.h"
#include "tests/platform/reactive/recording_controller.h"

#include <QLabel>

#include <functional>
#include <memory>
#include <optional>

namespace routing::testing {

using reactive::testing::RecordingController;

// A page that shows its route's location.
inline Page labelPage(const QString& name) {
  Page page;
  page.name = name;
  page.builder = [](const Route& route) { return new QLabel(route.location); };
  return page;
}

// A binding that puts a RecordingController named after the route's location.
inline std::shared_ptr<Binding> recordingBinding(std::shared_ptr<QStringList> journal) {
  return FunctionBinding::make(
      [journal](reactive::ControllerRegistry& registry, const Route& route) {
        registry.put(std::make_unique<RecordingController>(route.location, journal));
      });
}

// A guard that writes its name into a journal and answers what `decide` says.
class DecidingGuard final : public Middleware {
 public:
  using Decide = std::function<std::optional<QString>(const Route&)>;

  DecidingGuard(QString name, int priority, std::shared_ptr<QStringList> journal, Decide decide)
      : name_(std::move(name)),
        priority_(priority),
        journal_(std::move(journal)),
        decide_(std::move(decide)) {}

  [[nodiscard]] int priority() const override { return priority_; }

  [[nodiscard]] QCoro::Task<std::optional<QString>> redirect(const Route& route) override {
    journal_->append(name_ + QLatin1Char(' ') + route.location);
    co_return decide_(route);
  }

 private:
  QString name_;
  int priority_;
  std::shared_ptr<QStringList> journal_;
  Decide decide_;
};

// A guard that answers only when the test completes its answer.
class WaitingGuard final : public Middleware {
 public:
  [[nodiscard]] QCoro::Task<std::optional<QString>> redirect(const Route&) override {
    co_return co_await answer;
  }

  reactive::Completer<std::optional<QString>> answer;
};

// A page whose exit check answers with `allow`, or waits for `pending` when that is set.
class CheckedPage final : public QLabel, public ExitCheck {
 public:
  [[nodiscard]] QCoro::Task<bool> mayLeave() override {
    ++asked;
    if (pending) {
      co_return co_await *pending;
    }
    co_return allow;
  }

  bool allow = false;
  std::optional<reactive::Completer<bool>> pending;
  int asked = 0;
};

}  // namespace routing::testing
