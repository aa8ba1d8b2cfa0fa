#pragma once

#include "platform/reactive/change_signal.h"

#include <QList>
#include <QPointer>

namespace reactive {

// Records which observable values a build reads, so that a view can subscribe to exactly
// those (see DataListener). Scopes nest; only the innermost one records, so a view built
// inside another view's build keeps its reads to itself. A read outside any scope records
// nothing. UI thread only: the scope stack is shared by every view.
class ReadTracking final {
 public:
  // The change signals of the values read in one scope, each once, in the order of their
  // first read.
  using TrackedSet = QList<QPointer<const ChangeSignal>>;

  ReadTracking() = delete;

  static void startTracking();
  // Closes the innermost scope and returns what it read; an empty set when none is open.
  static TrackedSet stopTracking();
  [[nodiscard]] static int openScopes();

  // Records a read of the value behind `signal` in the innermost open scope, if any.
  static void record(const ChangeSignal* signal);
};

}  // namespace reactive
