// The names of the directory reach the terminal with their control characters made visible.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::ProcessResult;
using testing::testFileBytes;

const std::string source = testFileBytes("Src", {{"cat", "kot"}});

struct ShownNameCase {
    const char* label;
    std::string name;   // of the test file planted
    std::string shown;  // in the listing

    friend void PrintTo(const ShownNameCase& c, std::ostream* out) { *out << c.label; }
};

class ListedNameTest : public testing::VerbProcessTest<::testing::TestWithParam<ShownNameCase>> {};

TEST_P(ListedNameTest, ShowsControlCharactersAsQuestionMarks) {
    place(GetParam().name, source);
    const ProcessResult result = wordlark({"list"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().shown + "\t1\tSrc\n");
}

INSTANTIATE_TEST_SUITE_P(
    Names, ListedNameTest,
    ::testing::Values(ShownNameCase{"escape_sequence", "\x1b]0;owned\x07.TST", "?]0;owned?.TST"},
                      ShownNameCase{"tab", "a\tb.TST", "a?b.TST"},
                      ShownNameCase{"byte_1", std::string("a\x01.TST"), "a?.TST"},
                      ShownNameCase{"delete", "a\x7F.TST", "a?.TST"},
                      ShownNameCase{"c1_control_in_utf8", "a\xC2\x9B" "31m.TST", "a?31m.TST"},
                      ShownNameCase{"letters_in_utf8", "\xC3\xA9t\xC3\xA9.TST",
                                    "\xC3\xA9t\xC3\xA9.TST"},
                      ShownNameCase{"plain", "FRENCH.TST", "FRENCH.TST"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wordlark
