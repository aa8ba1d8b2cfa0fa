#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string_view>

namespace runtime {

// How deep arrays and objects may nest in JSON that comes from outside (server answers,
// stored rows, request bodies). Deeper input is refused before it is parsed: nested values
// are copied and compared recursively, so a hostile depth would overflow the stack.
inline constexpr int kMaxJsonDepth = 512;

// The deepest nesting of arrays and objects in `text`, stopping as soon as it passes
// `limit` (strings are skipped, so brackets inside them do not count).
[[nodiscard]] int jsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

// nlohmann::ordered_json::parse with the nesting bound: a deeper text throws the same
// nlohmann::json::parse_error that malformed text throws, so callers need one catch.
[[nodiscard]] nlohmann::ordered_json parseBoundedJson(std::string_view text,
                                                      int maxDepth = kMaxJsonDepth);

// Whether an already built value nests deeper than `maxDepth` (for values that did not come
// through parseBoundedJson). Iterative, so it is safe on any depth.
[[nodiscard]] bool jsonDeeperThan(const nlohmann::ordered_json& value,
                                  int maxDepth = kMaxJsonDepth);

}  // namespace runtime
