/*
 * Checks the two directions between a stored test file and the text a user edits. editableText
 * turns stored lines into tab-separated UTF-8, and editedTestFile reads saved text against the
 * stored file, giving either lines to write or problems with their line numbers. Two sample files,
 * one in code page 437 and one in UTF-8, play the stored file in the table of saved texts. Its
 * expected bytes and numbers rest on those samples, so a change to a sample entry must be carried
 * into the rows that show it.
 */
#include "commands/verbs/editable_text.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::repeated;

// The last words of the guide that editableText puts above the title. The cut is made after their
// first occurrence, so they must stand at the guide's end and nowhere earlier in it.
const std::string guideEnd = "left out.\n";

// An entry is a three-digit hexadecimal number, a blank, the question, the byte 01 and the answer.
// The literals are split after \x01 because a hex escape takes in every hex digit that follows,
// and the "c" of "chat" is one. The blanks in entry 00A are there to show whether an unchanged
// line keeps its exact bytes.
StoredTestFile animals() {
    return {"ANIMALS.TST", "VOL Animals", {"001 cat\x01" "chat", "00A owl \x01sowa  "}};
}

// A UTF-8 test file, with an entry that holds a byte that is no UTF-8 and one that holds a
// control, as a hostile or damaged file may.
StoredTestFile polish() {
    // The closing true marks the file as UTF-8, so its bytes are not read through the code page
    // handed to the functions under test.
    return {"PL.TST",
            "VOL \xC5\x81\xC3\xB3\x64\xC5\xBA",
            {"001 \xC5\x82\xC3\xB3\x64\xC5\xBA\x01" "boat", "002 a\xFF\x01" "b",
             "003 x\x01y\x1B\xC2\x85\xE2\x80\xAEz"},
            {},
            true};
}

// The text as editableText gives it, without its guide lines.
std::string shownText(const StoredTestFile& file) {
    const std::string text = editableText(file, codePage437());
    return text.substr(text.find(guideEnd) + guideEnd.size());
}

// Byte 87 is ç in page 437, and the control 1C is shown by its picture, U+221F. An entry without a
// separator becomes a question with an empty answer, hence the tab at the end of its line.
TEST(EditableTextTest, ShowsTheTitleAndNumberedEntriesInUtf8) {
    EXPECT_EQ(shownText({"X.TST", "VOL Fran\x87" "ais",
                         {"001 \x1C" "a\x01" "b", "002 no separator"}}),
              "VOL\tFran\xC3\xA7" "ais\n001\t\xE2\x88\x9F" "a\tb\n002\tno separator\t\n");
    // A file with no header line still gets a VOL line, with nothing after its tab.
    EXPECT_EQ(shownText({"X.TST", std::nullopt, {}}), "VOL\t\n");
}

// Whatever page is in force; what would break the line or reorder the editor's text is shown
// as the PC's picture of a C0 control, else U+FFFD.
TEST(EditableTextTest, ShowsAUtf8FileInUtf8) {
    // The two pages give different letters to the bytes above 7F, so one expected text for both
    // shows that the page has no part in reading a UTF-8 file.
    for (const int page : {437, 866}) {
        SCOPED_TRACE(page);
        const std::string text = editableText(polish(), *findCodePage(page));
        // The lone FF gives one U+FFFD. After the "y", ESC gives its picture U+2190, while U+0085
        // and U+202E give one U+FFFD each, whatever their length in bytes.
        EXPECT_EQ(text.substr(text.find(guideEnd) + guideEnd.size()),
                  "VOL\t\xC5\x81\xC3\xB3\x64\xC5\xBA\n001\t\xC5\x82\xC3\xB3\x64\xC5\xBA\tboat\n"
                  "002\ta\xEF\xBF\xBD\tb\n003\tx\ty\xE2\x86\x90\xEF\xBF\xBD\xEF\xBF\xBDz\n");
    }
}

// One saved text and what must come of it. A row with problemLines has its headerLine and
// entryLines left uncompared, so their values there mean nothing.
struct EditedCase {
    const char* label;
    std::string text;  // what the user saved, without the guide
    std::optional<std::string> headerLine;
    std::vector<std::string> entryLines;
    std::vector<int> problemLines;  // lines of the saved text, from 1
    bool utf8 = false;              // of polish(), else of animals()
    std::string said = "";          // a part of the first problem

    // GoogleTest finds this by argument-dependent lookup and prints the label in place of the raw
    // bytes of the struct.
    friend void PrintTo(const EditedCase& c, std::ostream* out) { *out << c.label; }
};

// Without a VOL line the stored title stays. New entries follow the highest number in the saved
// text, not in the stored file: with 00A deleted, the next after 001 is 002, and after FFF none is
// left. An empty first field lets a question begin with "#", which would otherwise start a
// comment. An unchanged line gets its old bytes back even where it was shown with U+FFFD; a
// changed one is written as shown. Length is also limited in bytes: 11000 characters of three
// bytes make 33000, over 32767.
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
    {"utf8_unchanged_lines_keep_their_bytes",
     "VOL\t\xC5\x81\xC3\xB3\x64\xC5\xBA\n001\t\xC5\x82\xC3\xB3\x64\xC5\xBA\tboat\n"
     "002\ta\xEF\xBF\xBD\tb\n003\tx\ty\xE2\x86\x90\xEF\xBF\xBD\xEF\xBF\xBDz\n",
     "VOL \xC5\x81\xC3\xB3\x64\xC5\xBA", polish().entryLines, {}, true},
    {"utf8_new_and_changed_entries_in_nfc",
     "VOL\t\xE7\x8C\xAB\n002\ta\xEF\xBF\xBD\tc\n"
     "e\xCC\x81t\xC3\xA9\t\xD0\xBC\xD0\xBE\xCC\x81\xD1\x80\xD0\xB5\n",
     "VOL \xE7\x8C\xAB",
     {"002 a\xEF\xBF\xBD\x01" "c",
      "003 \xC3\xA9t\xC3\xA9\x01\xD0\xBC\xD0\xBE\xCC\x81\xD1\x80\xD0\xB5"},
     {}, true},
    // Characters, not bytes, after NFC: 255 of two bytes each, or of "e" and its accent.
    {"utf8_answer_of_255_characters", "q\t" + repeated("e\xCC\x81", 255) + "\n",
     "VOL \xC5\x81\xC3\xB3\x64\xC5\xBA", {"001 q\x01" + repeated("\xC3\xA9", 255)}, {}, true},
    {"utf8_answer_of_256_characters", "q\t" + repeated("\xC5\x82", 256) + "\n", "", {}, {1},
     true, "the answer has 256 characters"},
    {"utf8_line_counted_in_bytes", repeated("\xE7\x8C\xAB", 11000) + "\ta\n", "", {}, {1}, true,
     "the entry is longer than the 32767"},
    {"utf8_c0_control_refused", "001\tcat\tk\x1Bt\n", "", {}, {1}, true,
     "the answer, character 2: U+001B is a control character, which a test file cannot hold"},
    {"utf8_c1_control_refused", "\xC2\x85" "cat\tkot\n", "", {}, {1}, true,
     "the question, character 1: U+0085 is a control character, which a test file cannot hold"},
    {"utf8_override_refused", "001\tcat\tk\xE2\x80\xAEt\n", "", {}, {1}, true,
     "the answer, character 2: U+202E is a bidirectional control character, which would "
     "reorder what a terminal shows"},
    {"utf8_isolate_refused_in_the_title", "VOL\t\xE2\x81\xA6x\n", "", {}, {1}, true,
     "the title, character 1: U+2066 is a bidirectional control character"},
};

class EditedTextTest : public ::testing::TestWithParam<EditedCase> {};

TEST_P(EditedTextTest, GivesTheLinesToWriteOrTheProblems) {
    const EditedCase& c = GetParam();
    // Page 437 is passed for the UTF-8 sample too; the characters it lacks must still be accepted
    // there.
    const EditOutcome outcome =
        editedTestFile(c.text, c.utf8 ? polish() : animals(), codePage437());
    std::vector<int> lines;
    for (const EditProblem& problem : outcome.problems) {
        lines.push_back(problem.line);
    }
    // The whole list is compared, so a missing, extra or misplaced problem fails, and a good row
    // must have none.
    EXPECT_EQ(lines, c.problemLines);
    if (!c.said.empty() && !outcome.problems.empty()) {
        EXPECT_NE(outcome.problems.front().what.find(c.said), std::string::npos)
            << outcome.problems.front().what;
    }
    if (c.problemLines.empty()) {
        EXPECT_EQ(outcome.file.headerLine, c.headerLine);
        EXPECT_EQ(outcome.file.entryLines, c.entryLines);
    }
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, EditedTextTest, ::testing::ValuesIn(editedCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wordlark
