#include "commands/verbs/editable_text.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace wordlark {
namespace {

const std::string guideEnd = "left out.\n";

StoredTestFile animals() {
    return {"ANIMALS.TST", "VOL Animals", {"001 cat\x01" "chat", "00A owl \x01sowa  "}};
}

// The text as editableText gives it, without its guide lines.
std::string shownText(const StoredTestFile& file) {
    const std::string text = editableText(file, codePage437());
    return text.substr(text.find(guideEnd) + guideEnd.size());
}

TEST(EditableTextTest, ShowsTheTitleAndNumberedEntriesInUtf8) {
    EXPECT_EQ(shownText({"X.TST", "VOL Fran\x87" "ais",
                         {"001 \x1C" "a\x01" "b", "002 no separator"}}),
              "VOL\tFran\xC3\xA7" "ais\n001\t\xE2\x88\x9F" "a\tb\n002\tno separator\t\n");
    EXPECT_EQ(shownText({"X.TST", std::nullopt, {}}), "VOL\t\n");
}

struct EditedCase {
    const char* label;
    std::string text;  // what the user saved, without the guide
    std::optional<std::string> headerLine;
    std::vector<std::string> entryLines;
    std::vector<int> problemLines;  // lines of the saved text, from 1

    friend void PrintTo(const EditedCase& c, std::ostream* out) { *out << c.label; }
};

const EditedCase editedCases[] = {
    {"unchanged_lines_keep_their_bytes", "VOL\tAnimals\n001\tcat\tchat\n00A\towl \tsowa  \n",
     "VOL Animals", {"001 cat\x01" "chat", "00A owl \x01sowa  "}, {}},
    {"a_changed_answer_loses_trailing_blanks", "VOL\tAnimals\n00A\towl \tptak  \n",
     "VOL Animals", {"00A owl \x01ptak"}, {}},
    {"new_lines_numbered_after_the_highest", "001\tcat\tchat\nnew\tone\n\t#two\tx\n",
     "VOL Animals", {"001 cat\x01" "chat", "002 new\x01one", "003 #two\x01x"}, {}},
    {"lower_case_numbers_and_reordering", "00a\towl\tsowa\n001\tcat\tchat\n", "VOL Animals",
     {"00A owl\x01sowa", "001 cat\x01" "chat"}, {}},
    {"crlf_comments_and_empty_lines", "# note\r\n\r\nVOL\t\xC3\xA9t\xC3\xA9\r\n001\tcat\tchat\r\n",
     "VOL \x82t\x82", {"001 cat\x01" "chat"}, {}},
    {"problems_on_every_line_that_has_one", "ABCD\tq\ta\n001\tq\tr\n002\ta\tb\tc\n001\tx\ty\n",
     "VOL Animals", {}, {1, 3, 4}},
    {"no_number_left", "FFF\tlast\tx\nnew\tone\n", "VOL Animals", {}, {2}},
    {"character_the_page_lacks", "001\tcat\t\xE2\x82\xAC\n", "VOL Animals", {}, {1}},
};

class EditedTextTest : public ::testing::TestWithParam<EditedCase> {};

TEST_P(EditedTextTest, GivesTheLinesToWriteOrTheProblems) {
    const EditedCase& c = GetParam();
    const EditOutcome outcome = editedTestFile(c.text, animals(), codePage437());
    std::vector<int> lines;
    for (const EditProblem& problem : outcome.problems) {
        lines.push_back(problem.line);
    }
    EXPECT_EQ(lines, c.problemLines);
    if (c.problemLines.empty()) {
        EXPECT_EQ(outcome.file.headerLine, c.headerLine);
        EXPECT_EQ(outcome.file.entryLines, c.entryLines);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, EditedTextTest, ::testing::ValuesIn(editedCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wordlark
