#include "platform/runtime/bounded_json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string nestedArrays(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

TEST(BoundedJsonTest, CountsNestingOutsideStringsOnly) {
  struct Case {
    std::string text;
    int depth;
  };
  const Case cases[] = {
      {"1", 0},
      {"[]", 1},
      {R"({"a":[{"b":[]}]})", 4},
      {R"({"a":"[[[[{{{{"})", 1},
      {R"(["\"[[[", []])", 2},
      {R"(["\\", [[]]])", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(runtime::jsonNestingDepth(c.text), c.depth) << c.text;
}

TEST(BoundedJsonTest, ParsesUpToTheLimitAndRefusesDeeperWithAParseError) {
  EXPECT_NO_THROW((void)runtime::parseBoundedJson(nestedArrays(runtime::kMaxJsonDepth)));
  EXPECT_THROW((void)runtime::parseBoundedJson(nestedArrays(runtime::kMaxJsonDepth + 1)),
               nlohmann::json::parse_error);
}

TEST(BoundedJsonTest, HostileDepthIsRefusedWithoutTouchingTheStack) {
  // 60,000 levels overflow the stack of a recursive copy; the bound must refuse them first.
  EXPECT_THROW((void)runtime::parseBoundedJson(nestedArrays(60000)), nlohmann::json::parse_error);
}

TEST(BoundedJsonTest, MalformedTextStillFailsAsBefore) {
  EXPECT_THROW((void)runtime::parseBoundedJson(R"({"a":)"), nlohmann::json::parse_error);
}

TEST(BoundedJsonTest, MeasuresBuiltValues) {
  const auto shallow = nlohmann::ordered_json::parse(R"({"a":[1,{"b":2}]})");
  EXPECT_FALSE(runtime::jsonDeeperThan(shallow, 3));
  EXPECT_TRUE(runtime::jsonDeeperThan(shallow, 2));
  EXPECT_FALSE(runtime::jsonDeeperThan(nlohmann::ordered_json(5), 0));
}

}  // namespace
