#pragma once

#include "platform/reactive/observable.h"

namespace reactive {

// The value that tracked-builder views follow: an Observable, whose reads inside a tracked
// build subscribe that build (see ReadTracking). Kept as a name of its own because the
// status controller and the tracked views are written in its terms.
template <typename T>
using TrackedNotifier = Observable<T>;

}  // namespace reactive
