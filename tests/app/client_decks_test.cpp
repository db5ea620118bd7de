/*
 * Runs the import verb over sample decks and compares the test file it writes, byte for byte, with
 * one built from the expected pairs. clientDeckCases() supplies the rows, gtest turns each into a
 * test of its own, and the one TEST_P body places the deck, runs the program and judges status,
 * warning and output. Output name and title are fixed, so the expected bytes depend on the entries
 * alone.
 */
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

// Decks as other programs write them (made by decks/write_client_decks.py), imported as given.
struct ClientDeckCase {
    // Becomes the last part of the gtest name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* label;
    std::string deck;                    // a file of decks/
    std::vector<std::string> arguments;  // after "import"; the deck's name is added last
    Entries entries;
    std::string warned;  // a warning standard error holds; empty: it says nothing

    // gtest finds this by argument-dependent lookup and prints the label in a failure, not the
    // bytes of the struct.
    friend void PrintTo(const ClientDeckCase& c, std::ostream* out) { *out << c.label; }
};

// Expected from the guessed and the named format alike: commas after the first stay in the answer.
// Read as plain csv, the same deck yields just "the dog" for the third row.
const Entries quizletCommas{{"la maison", "the house, home"},
                            {"le chat", "the cat"},
                            {"le chien", "the dog, hound, mutt"}};
const Entries quizletRowsOfTabs{{"kot", "cat"},   {"pies", "dog"},  {"ryba", "fish"},
                                {"ptak", "bird"}, {"owca", "sheep"}, {"mysz", "mouse"},
                                {"krowa", "cow"}};
// The middle of a warning: a case puts the deck's name and the row count before it and the first
// line's number after it.
const std::string leftOut = "held more fields than the question and the answer, left out";

std::vector<ClientDeckCase> clientDeckCases() {
    return {
        {"semicolons_with_commas_unquoted", "semicolons.csv", {},
         {{"Paris, France", "capital, city"},
          {"Berlin", "capital"},
          {"say \"hi\"", "greeting; short"},
          {"Rome", "capital, old"}},
         ""},
        {"six_columns_of_a_sheet", "six_columns.csv", {},
         {{"semi", "colon"}, {"kot", "cat"}, {"pies", "dog"}},
         "six_columns.csv: warning: 3 row(s) " + leftOut + ", the first at line 1"},
        {"six_columns_chosen", "six_columns.csv", {"--columns", "2,6"},
         {{"colon", "c"}, {"cat", "pet"}, {"dog", ""}},
         "six_columns.csv: warning: 1 row(s) have an empty answer, the first at line 3"},
        {"excel_tab_quoted_in_either_column", "excel_tab.tsv", {},
         {{"a b", "c"}, {"5 inch", "\"5 inch, or 5\""}, {"\"Hi,\" he said", "x"},
          {"plain", "text"}},
         ""},
        {"quizlet_commas_by_their_shape", "quizlet_commas.csv", {}, quizletCommas, ""},
        {"quizlet_commas_named", "quizlet_commas.csv", {"--format", "quizlet"}, quizletCommas,
         ""},
        {"quizlet_commas_as_csv", "quizlet_commas.csv", {"--format", "csv", "--separator", ","},
         {{"la maison", "the house"}, {"le chat", "the cat"}, {"le chien", "the dog"}},
         "quizlet_commas.csv: warning: 2 row(s) " + leftOut + ", the first at line 1"},
        {"quizlet_rows_of_tabs_by_their_shape", "quizlet_rows_tabs.txt", {}, quizletRowsOfTabs,
         ""},
        {"quizlet_rows_of_tabs_named", "quizlet_rows_tabs.txt",
         {"--format", "quizlet", "--row-separator", ";"}, quizletRowsOfTabs, ""},
        {"quizlet_row_separator_alone", "quizlet_rows_tabs.txt", {"--row-separator", "Semicolon"},
         quizletRowsOfTabs, ""},
        {"quizlet_rows_of_commas_by_their_shape", "quizlet_rows_commas.csv", {},
         {{"la maison", "the house, home"}, {"le chat", "the cat"}, {"le chien", "the dog"}},
         ""},
    };
}

// The gtest base is handed to the fixture template, which puts GetParam() beside place(),
// wordlark() and files().
class ClientDeckTest : public testing::VerbProcessTest<::testing::TestWithParam<ClientDeckCase>> {
};

TEST_P(ClientDeckTest, ImportsEveryRowWhole) {
    const ClientDeckCase& c = GetParam();
    place(c.deck, testing::readFile(std::string(WORDLARK_CLIENT_DECKS) + "/" + c.deck));
    std::vector<std::string> arguments{"import", "-o", "DECK", "--title", "T"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    arguments.push_back(c.deck);
    const ProcessResult result = wordlark(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    // A case without a warning demands silence. Otherwise the whole line is searched for, newline
    // included, so a longer message with the same start does not pass.
    if (c.warned.empty()) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_NE(result.err.find("wordlark: " + c.warned + "\n"), std::string::npos)
            << result.err;
    }
    EXPECT_EQ(files()["DECK.TST"], testFileBytes("T", c.entries));
}

INSTANTIATE_TEST_SUITE_P(Clients, ClientDeckTest, ::testing::ValuesIn(clientDeckCases()),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wordlark
