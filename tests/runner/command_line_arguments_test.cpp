#include "runner/command_line_arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ArgumentsCase {
  const char* name;
  std::vector<const char*> argv;
  QStringList expected;
};

void PrintTo(const ArgumentsCase& c, std::ostream* out) { *out << c.name; }

class CommandLineArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(CommandLineArgumentsTest, DecodesArgumentsAfterTheProgramName) {
  const auto& param = GetParam();
  const QStringList arguments =
      runner::commandLineArguments(static_cast<int>(param.argv.size()), param.argv.data());
  EXPECT_EQ(arguments, param.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineArgumentsTest,
    ::testing::Values(ArgumentsCase{"none", {"prog"}, {}},
                      ArgumentsCase{"inOrder", {"prog", "a", "b c"}, {"a", "b c"}},
                      ArgumentsCase{"cyrillicAndThai",
                                    {"prog", "Привет", "สวัสดี"},
                                    {QString::fromUtf8("Привет"), QString::fromUtf8("สวัสดี")}},
                      ArgumentsCase{"invalidBecomesEmpty",
                                    {"prog", "before", "\xff\xfe", "after"},
                                    {"before", "", "after"}},
                      ArgumentsCase{
                          "truncatedSequenceBecomesEmpty", {"prog", "\xe0\xb8", "x"}, {"", "x"}},
                      ArgumentsCase{"emptyStaysEmpty", {"prog", ""}, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
