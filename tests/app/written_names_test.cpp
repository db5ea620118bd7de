// The names the verbs give test files follow the rule of Create test file, and the names of the
// directory reach the terminal with their control characters made visible.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::DirectoryFiles;
using testing::ProcessResult;
using testing::testFileBytes;

// The title Src is what the edit's sed command looks for and what the listing test expects to see,
// so a change here touches both.
const std::string source = testFileBytes("Src", {{"cat", "kot"}});

// An empty written marks a refusal and decides which half of the test's checks applies; said
// matters for refusals alone.
struct NameCase {
    const char* label;
    std::string name;     // as given on the command line
    std::string written;  // the test file written; empty when the name is refused
    std::string said;     // a part of standard error for a refusal

    friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }
};

// These follow the shown name in the message where the table puts one before them. The other two
// rules, an empty name and a path out of the directory, have their own wording.
const std::string controls = "Bad file name: a file name can't hold control characters";
const std::string noName = "Bad file name: a test file needs a name before .TST";
const std::string outside = "Bad file name: a test file's name can't reach outside the directory";

// The refused rows spell the name as the message must show it: a, escape, [31m comes back as
// a?[31m.TST. Blanks alone are no name, yet blanks around a name are kept. A lone dot is a name
// and gets the extension, giving two dots and TST, while x.tst already has one and stays as typed.
std::vector<NameCase> nameCases() {
    return {
        {"escape", "a\x1b[31m", "", "a?[31m.TST: " + controls},
        {"newline", "a\nb", "", "a?b.TST: " + controls},
        {"tab", "a\tb", "", "a?b.TST: " + controls},
        {"byte_1", std::string("a\x01", 2), "", "a?.TST: " + controls},
        {"blanks", "   ", "", noName},
        {"parent", "../x", "", "../x.TST: " + outside},
        {"slash", "a/b", "", outside},
        // What Create test file makes of the same typed names.
        {"dot", ".", "..TST", ""},
        {"trailing_blanks", "x  ", "x  .TST", ""},
        {"leading_blanks", "  x", "  x.TST", ""},
        {"extension_in_any_case", "x.tst", "x.tst", ""},
    };
}

// The words in caseName are indexed by these values and must keep this order.
enum class NamingVerb { importDeck, reverse, edit };

struct VerbNameCase {
    NamingVerb verb;
    NameCase name;

    friend void PrintTo(const VerbNameCase& c, std::ostream* out) {
        *out << static_cast<int>(c.verb) << "/" << c.name.label;
    }
};

// Crosses the three verbs with the 11 names into 33 cases, so a name added to nameCases is tried
// with each verb.
std::vector<VerbNameCase> verbNameCases() {
    std::vector<VerbNameCase> cases;
    for (const NamingVerb verb : {NamingVerb::importDeck, NamingVerb::reverse, NamingVerb::edit}) {
        for (const NameCase& name : nameCases()) {
            cases.push_back({verb, name});
        }
    }
    return cases;
}

// Uses the label, not the name itself, because the names hold control characters, blanks and
// slashes that a googletest name can't have.
std::string caseName(const VerbNameCase& c) {
    static const char* const verbs[] = {"import", "reverse", "edit"};
    return std::string(verbs[static_cast<int>(c.verb)]) + "_" + c.name.label;
}

class VerbNameTest : public testing::VerbProcessTest<::testing::TestWithParam<VerbNameCase>> {};

// The edit meets a file planted under the name, where the file system allows one: the rule,
// not a missing file, refuses it.
TEST_P(VerbNameTest, KeepsToTheRuleOfCreate) {
    const VerbNameCase& c = GetParam();
    place("SRC.TST", source);
    place("deck.csv", "owl,sowa\n");
    // A refused row has no written name, so the name the file would have had is built by adding
    // .TST.
    const std::string withExtension = c.name.written.empty() ? c.name.name + ".TST"
                                                             : c.name.written;
    // A name with a slash can't be a single entry of the directory, so nothing is planted for ../x
    // and a/b.
    if (c.verb == NamingVerb::edit && c.name.name.find('/') == std::string::npos) {
        place(withExtension, source);
    }
    // Taken after everything is placed and before the program runs; a refusal must leave exactly
    // this set of files and bytes.
    DirectoryFiles expected = files();
    std::vector<std::string> arguments;
    std::string bytes;
    switch (c.verb) {
    case NamingVerb::importDeck:
        arguments = {"import", "-o", c.name.name, "deck.csv"};
        bytes = testFileBytes("deck", {{"owl", "sowa"}});
        break;
    case NamingVerb::reverse:
        arguments = {"reverse", "SRC", c.name.name};
        bytes = testFileBytes("Src (reversed)", {{"kot", "cat"}});
        break;
    case NamingVerb::edit:
        arguments = {"edit", c.name.name};
        bytes = testFileBytes("New", {{"cat", "kot"}});
        break;
    }
    // Turns the title Src of the planted deck into New, which gives the bytes expected of the
    // edit.
    const ProcessResult result = wordlark(arguments, {}, {{"VISUAL", "sed -i s/Src/New/"}});
    if (c.name.written.empty()) {
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("wordlark: "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.name.said), std::string::npos) << result.err;
        // The line end of the message is itself below a blank and would fail the next check, so
        // trailing newlines are cut first. A newline inside the message still counts.
        const std::string line = result.err.substr(0, result.err.find_last_not_of('\n') + 1);
        // Without the cast a byte above 0x7F would be negative where char is signed and would be
        // taken for a control character.
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char b) {
            return static_cast<unsigned char>(b) < ' ';
        })) << "no control character reaches the terminal: " << result.err;
    } else {
        EXPECT_EQ(result.status, 0) << result.err;
        // Adds the new file for import and reverse, and replaces the bytes of the planted one for
        // the edit.
        expected[c.name.written] = bytes;
    }
    // Compares the whole directory, so a stray temporary file or a changed input fails the test as
    // well.
    EXPECT_EQ(files(), expected);
}

INSTANTIATE_TEST_SUITE_P(VerbsAndNames, VerbNameTest, ::testing::ValuesIn(verbNameCases()),
                         [](const auto& info) { return caseName(info.param); });

struct ShownNameCase {
    const char* label;
    std::string name;   // of the test file planted
    std::string shown;  // in the listing

    friend void PrintTo(const ShownNameCase& c, std::ostream* out) { *out << c.label; }
};

class ListedNameTest : public testing::VerbProcessTest<::testing::TestWithParam<ShownNameCase>> {};

TEST_P(ListedNameTest, ShowsControlCharactersAsQuestionMarks) {
    // Written straight to the disk, past the naming rule of the verbs, since a directory may hold
    // names the program would refuse to create.
    place(GetParam().name, source);
    const ProcessResult result = wordlark({"list"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The fields are separated by tabs, so a raw tab in a name would add a field to the row; a,
    // tab, b must arrive as a?b.TST.
    EXPECT_EQ(result.out, GetParam().shown + "\t1\tSrc\t437\n");
}

// The bytes C2 9B are one control character in UTF-8 and become a single question mark, while the
// two bytes of an accented letter pass unchanged. The literal is split before 31m because a hex
// escape would otherwise swallow the digits.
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
