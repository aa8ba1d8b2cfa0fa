#pragma once

#include <stdexcept>
#include <utility>

namespace model {

// Which series of a team or player the match list shows.
enum class MaxOrCurrentSeriesType { current = 0, max = 1 };

// The matches of the current series (GetMatchesInCurrentSeries) or of the longest one
// (GetMatchesInMaxSeries); both named server functions take the same arguments. Any other
// series kind fails with "Incorrect series type selected (current or max)".
template <class CurrentCall, class MaxCall, class... Args>
auto getMatchesInSeriesNew(CurrentCall&& current, MaxCall&& max, MaxOrCurrentSeriesType kind,
                           Args&&... args) {
  switch (kind) {
    case MaxOrCurrentSeriesType::current:
      return current(std::forward<Args>(args)...);
    case MaxOrCurrentSeriesType::max:
      return max(std::forward<Args>(args)...);
  }
  throw std::invalid_argument("Incorrect series type selected (current or max)");
}

}  // namespace model
