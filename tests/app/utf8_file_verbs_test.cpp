/*
 * Runs the verbs as processes on test files that begin with a UTF-8 mark, and compares status,
 * both outputs and the whole directory with what is expected. Each case of the table is written as
 * PL.TST, one verb runs on it, and the files left must be those from before plus the ones the case
 * names. A second test needs no table: it imports a tab-separated deck and exports it again, both
 * runs sharing one directory, and expects the deck's own bytes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::repeated;

using testing::DirectoryFiles;
using testing::ProcessResult;
using testing::testFileBytes;

// U+FEFF in UTF-8. It stands before the title line, and a file that a verb writes from a marked
// one is expected to begin with it too. It must be defined above polish, whose initializer reads
// it.
const std::string mark = "\xEF\xBB\xBF";

// The verbs that read a test file, each on a UTF-8 file: what it writes and says.
struct Utf8VerbCase {
    const char* label;
    std::string file;  // PL.TST's bytes
    std::vector<std::string> arguments;
    std::string out;       // standard output, whole
    DirectoryFiles written;  // files besides PL.TST
    std::string said;      // a part of standard error; empty: nothing said

    friend void PrintTo(const Utf8VerbCase& c, std::ostream* out) { *out << c.label; }
};

// The letter d is written \x64 because it is a hex digit: typed plainly after \xB3 it would be
// taken into that escape.
const std::string polish = mark + testFileBytes("\xC5\x81\xC3\xB3\x64\xC5\xBA",
                                                {{"\xC5\x82\xC3\xB3\x64\xC5\xBA", "boat"},
                                                 {"\xE7\x8C\xAB", "\xD0\xBA\xD0\xBE\xD1\x82"}});

// The limits are tested with a letter of two bytes, so that counting bytes would give another
// result. A title of 50 letters plus " (reversed)" makes 61 characters; cut at 57 it keeps 7 of
// the suffix, " (rever". Likewise 255 letters are 510 bytes and still pass, while 256 are refused.
std::vector<Utf8VerbCase> utf8VerbCases() {
    return {
        {"export_as_the_text_is", polish, {"export", "PL", "--format", "tsv"},
         "\xC5\x82\xC3\xB3\x64\xC5\xBA\tboat\n\xE7\x8C\xAB\t\xD0\xBA\xD0\xBE\xD1\x82\n", {}, ""},
        // Under any page in force: the mark decides.
        {"export_under_another_page", polish, {"--codepage", "866", "export", "PL", "--format",
         "tsv"},
         "\xC5\x82\xC3\xB3\x64\xC5\xBA\tboat\n\xE7\x8C\xAB\t\xD0\xBA\xD0\xBE\xD1\x82\n", {}, ""},
        {"export_of_bytes_that_are_no_utf8", mark + testFileBytes("t", {{"a\xFF", "b"}}),
         {"export", "PL", "--format", "tsv"}, "a\xEF\xBF\xBD\tb\n", {},
         "PL.TST: warning: 1 text(s) held bytes that are not UTF-8, written as U+FFFD"},
        {"reverse_keeps_utf8", polish, {"reverse", "PL", "R"}, "",
         {{"R.TST", mark + testFileBytes("\xC5\x81\xC3\xB3\x64\xC5\xBA (reversed)",
                                         {{"boat", "\xC5\x82\xC3\xB3\x64\xC5\xBA"},
                                          {"\xD0\xBA\xD0\xBE\xD1\x82", "\xE7\x8C\xAB"}})}},
         ""},
        // The title is cut at 57 characters, not bytes, and never inside one.
        {"reverse_cuts_the_title_by_characters",
         mark + testFileBytes(repeated("\xC5\x82", 50), {{"a", "b"}}), {"reverse", "PL", "R"}, "",
         {{"R.TST", mark + testFileBytes(repeated("\xC5\x82", 50) + " (rever", {{"b", "a"}})}},
         ""},
        {"reverse_of_an_answer_of_255_characters",
         mark + testFileBytes("t", {{repeated("\xC5\x82", 255), "a"}}), {"reverse", "PL", "R"}, "",
         {{"R.TST", mark + testFileBytes("t (reversed)", {{"a", repeated("\xC5\x82", 255)}})}},
         ""},
        {"reverse_counts_a_long_question_by_characters",
         mark + testFileBytes("t", {{"a", repeated("\xC5\x82", 69)}}), {"reverse", "PL", "R"}, "",
         {{"R.TST", mark + testFileBytes("t (reversed)", {{repeated("\xC5\x82", 69), "a"}})}},
         ""},
        {"reverse_refuses_an_answer_of_256_characters",
         mark + testFileBytes("t", {{repeated("\xC5\x82", 256), "a"}}), {"reverse", "PL", "R"}, "",
         {}, "PL.TST: entry 001: the answer would have 256 characters"},
        {"reverse_title_given_in_utf8", polish, {"reverse", "PL", "R", "--title", "\xE7\x8C\xAB"},
         "",
         {{"R.TST", mark + testFileBytes("\xE7\x8C\xAB",
                                         {{"boat", "\xC5\x82\xC3\xB3\x64\xC5\xBA"},
                                          {"\xD0\xBA\xD0\xBE\xD1\x82", "\xE7\x8C\xAB"}})}},
         ""},
    };
}

class Utf8FileVerbsTest : public testing::VerbProcessTest<::testing::TestWithParam<Utf8VerbCase>> {
};

TEST_P(Utf8FileVerbsTest, ReadTheFileInUtf8AndWriteItsEncoding) {
    const Utf8VerbCase& c = GetParam();
    place("PL.TST", c.file);
    // Taken after PL.TST is placed and before the verb runs, so the comparison at the end also
    // shows that the source is unchanged and that a refusal leaves no new file.
    DirectoryFiles expected = files();
    const ProcessResult result = wordlark(c.arguments);
    // A case has no field for its status: a message without the word "warning" means a refusal and
    // status 2, while a warning or silence means 0. A new case's message must keep to this.
    const bool refused = c.said.find("warning") == std::string::npos && !c.said.empty();
    EXPECT_EQ(result.status, refused ? 2 : 0) << result.err;
    EXPECT_EQ(result.out, c.out);
    // Finding an empty string succeeds in any text, so the search below cannot show that nothing
    // was said.
    if (c.said.empty()) {
        EXPECT_EQ(result.err, "");
    }
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    expected.insert(c.written.begin(), c.written.end());
    EXPECT_EQ(files(), expected);
}

INSTANTIATE_TEST_SUITE_P(Verbs, Utf8FileVerbsTest, ::testing::ValuesIn(utf8VerbCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// A deck imported, then exported: the same bytes, whatever script it holds.
TEST(Utf8DeckRoundTripTest, AnNfcDeckComesBackByteForByte) {
    // A plain TEST has no fixture, so the fixture is made here as an object. TestBody is pure
    // virtual in the base and needs a body, and the using lines make the protected helpers
    // callable from outside.
    class Run : public testing::VerbProcessTest<> {
    public:
        void TestBody() override {}
        using VerbProcessTest::place;
        using VerbProcessTest::wordlark;
    } run;
    // The second line holds an o with a combining acute, a pair that has no single composed
    // character, so it stays two code points even in NFC.
    const std::string deck =
        "\xC5\x82\xC3\xB3\x64\xC5\xBA\tboat\n\xD0\xBC\xD0\xBE\xCC\x81\xD1\x80\xD0\xB5\tsea\n"
        "\xE7\x8C\xAB\t\xE3\x81\xAD\xE3\x81\x93\n\xC3\xA9t\xC3\xA9\tsummer\n";
    run.place("deck.tsv", deck);
    ASSERT_EQ(run.wordlark({"import", "deck.tsv", "-o", "D"}).status, 0);
    const ProcessResult exported = run.wordlark({"export", "D", "--format", "tsv"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, deck);
}

}  // namespace
}  // namespace wordlark
