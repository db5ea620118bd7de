#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::Entries;
using testing::ProcessResult;
using testing::testFileBytes;

struct RoundTripCase {
    const char* label;
    std::string title;
    Entries entries;
    std::string codePage = "437";

    friend void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.label; }
};

std::string bytesFrom(int lowest, int highest) {
    std::string bytes;
    for (int code = lowest; code <= highest; ++code) {
        bytes.push_back(static_cast<char>(code));
    }
    return bytes;
}

// Files as Create writes them: the title and questions as typed (codes 28-255), the answers
// without trailing blanks, no line end after the last entry.
std::vector<RoundTripCase> roundTripCases() {
    return {
        {"accents", "Fran\x87" "ais", {{"\x82t\x82", "summer"}, {"\x81", "\xE1"}}},
        {"bytes_28_to_31_and_127", "\x1C\x1D", {{"\x1C\x1D\x1E\x1F", "\x7F"}}},
        {"blanks_at_the_ends_of_questions", "T", {{"  cat  ", "dog"}, {"   ", " x"}}},
        {"quotes", "\"T\"", {{"\"quoted\"", "say \"hi\""}, {"\"", "\"\""}}},
        {"what_looks_like_anki_markup", "[sound:t.mp3] {{c1::T}}",
         {{"[sound:x.mp3] literal", "{{c1::cloze}} literal"},
          {"{{c1::a::b}} {{c2::c}}", "[sound:]"},
          {"<b>a</b> &amp;", "{{c1::\"q\"}}"}}},
        {"section_sign_in_852", "\xF5 1", {{"\xF5 12 \"x\"", "\xF5"}}, "852"},
        {"pilcrow_and_section_sign_in_850", "\xF4", {{"\xF4 3", "\xF5 \xF4"}}, "850"},
        {"leading_quotes_that_end_nothing", "T",
         {{"\"5 inch", "\"Hi,\" he said"}, {"\"a\" b", "\"open"}, {"q", "x\" \"y"}}},
        {"commas_and_separators", "a, b", {{"a, b", "c,d"}, {"x;y|z:w", "1,"}}},
        {"hash_at_the_start", "#deck", {{"#tag", "#x"}, {"#Exit!", "#exit"}, {"#exit ", "a"}}},
        {"empty_title_and_answer", "", {{"q", ""}}},
        {"one_entry", "One", {{"a", "b"}}},
        {"most_entries", "Many", testing::numberedEntries(4095)},
        {"longest_fields", std::string(57, 'T'),
         {{std::string(69, 'q'), std::string(69, 'a')},
          {bytesFrom(128, 196), bytesFrom(197, 255)},
          {bytesFrom(32, 100), bytesFrom(101, 126)}}},
    };
}

class RoundTripTest : public testing::VerbProcessTest<::testing::TestWithParam<RoundTripCase>> {
protected:
    // Exports ORIG.TST in the format and imports it back as BACK.TST, under the case's code page.
    std::string roundTrip(const std::string& format) const {
        const std::string deck = "deck." + format;
        const std::string& page = GetParam().codePage;
        const ProcessResult exported = wordlark(
            {"export", "ORIG", "--format", format, "-o", deck, "--force", "--codepage", page});
        EXPECT_EQ(exported.status, 0) << exported.err;
        const ProcessResult imported = wordlark(
            {"import", deck, "--format", format, "-o", "BACK", "--force", "--codepage", page});
        EXPECT_EQ(imported.status, 0) << imported.err;
        return files().at("BACK.TST");
    }
};

TEST_P(RoundTripTest, AnkiTextGivesBackTheSameBytes) {
    const RoundTripCase& c = GetParam();
    place("ORIG.TST", testFileBytes(c.title, c.entries));
    EXPECT_EQ(roundTrip("anki"), testFileBytes(c.title, c.entries));
}

// Without header lines the title is the deck file's stem; the entries come back byte for byte.
TEST_P(RoundTripTest, TabsAndCsvGiveBackTheSameEntries) {
    const RoundTripCase& c = GetParam();
    place("ORIG.TST", testFileBytes(c.title, c.entries));
    for (const std::string format : {"tsv", "csv"}) {
        EXPECT_EQ(roundTrip(format), testFileBytes("deck", c.entries)) << format;
    }
}

INSTANTIATE_TEST_SUITE_P(CreatedFiles, RoundTripTest, ::testing::ValuesIn(roundTripCases()),
                         [](const auto& info) { return std::string(info.param.label); });

using EditedRoundTripTest = testing::VerbProcessTest<>;

// Edit leaves gaps in the numbers, a line end after the last entry and blanks at the ends of
// answers: what comes back is the same title, questions and answers, in order, as Create would
// write them.
TEST_F(EditedRoundTripTest, KeepsTitleQuestionsAndAnswersInOrder) {
    place("ORIG.TST", "VOL Edited\r\n001 a\x01x  \r\n005  b \x01y\r\n0FF c\x01 z \r\n");
    ASSERT_EQ(wordlark({"export", "ORIG", "-o", "deck.txt"}).status, 0);
    const ProcessResult imported = wordlark({"import", "deck.txt", "-o", "BACK"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(files().at("BACK.TST"),
              testFileBytes("Edited", {{"a", "x"}, {" b ", "y"}, {"c", " z"}}));
}

// The Greek example, in code page 737 as a DOS user's file would be: through Anki's text and back
// under the same code page it is the same file, and the deck between holds the Greek letters.
TEST_F(EditedRoundTripTest, AGreekDeckComesBackUnderItsCodePage) {
    const std::string greek = testing::readFile(std::string(WORDLARK_EXAMPLES) + "/737/GREEK.TST");
    place("ORIG.TST", greek);
    const ProcessResult exported =
        wordlark({"export", "ORIG", "-o", "deck.txt", "--codepage", "737"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(files().at("deck.txt").find("\xCE\xB1"), std::string::npos) << "an alpha in UTF-8";
    const ProcessResult imported =
        wordlark({"import", "deck.txt", "-o", "BACK", "--codepage", "737"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(files().at("BACK.TST"), greek);
    // Code page 437 has no Greek small letters: without a page named the file is UTF-8.
    EXPECT_EQ(wordlark({"import", "deck.txt", "-o", "UTF"}).status, 0);
    EXPECT_TRUE(files().at("UTF.TST").starts_with("\xEF\xBB\xBFVOL "));
}

}  // namespace
}  // namespace wordlark
