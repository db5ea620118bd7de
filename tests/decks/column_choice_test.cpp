/*
 * Checks how a choice such as "3,4" or "Front,Back" picks the question and answer columns of a
 * deck that has been read, and how a row then gives its entry. Choosing looks at the deck as a
 * whole and fails when a column cannot be found. Taking an entry looks at one row and fails when
 * that row is too short. Errors carry a line where one can be named.
 */
#include "decks/column_choice.hpp"

#include <gtest/gtest.h>

#include <string>

#include "decks/deck_text.hpp"
#include "support/text_error_capture.hpp"

namespace wordlark {
namespace {

constexpr const char* ankiExport =
    "#separator:tab\n"
    "#html:true\n"
    "#guid column:1\n"
    "#notetype column:2\n"
    "#columns:Guid\tNote type\tFront\tBack\tExtra\tTags\n"
    "#tags column:6\n"
    "g1\tBasic\tcat\tkot\tpet\tanimals\n"
    "g2\tBasic\tdog\tpies\t\tanimals\n";

TEST(ColumnChoiceTest, ColumnsByNumberOrName) {
    const Deck deck = readDeck(ankiExport, "deck.txt");
    // Choices count columns from 1 and results from 0, so "4,3" gives 3 and 2. Names match in any
    // case and may contain a space.
    struct Case {
        std::optional<std::string_view> choice;
        std::size_t question;
        std::size_t answer;
    };
    const Case cases[] = {
        {std::nullopt, 2, 3},  // the guid and note type columns are no fields
        {"3,4", 2, 3},
        {"4,3", 3, 2},
        {"Front,Back", 2, 3},
        {"back,FRONT", 3, 2},
        {"Note type,Extra", 1, 4},
        {"5,Front", 4, 2},
        {"1,6", 0, 5},  // asked for by number, any column will do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice.value_or("default"));
        const ColumnChoice choice = chooseColumns(deck, c.choice);
        EXPECT_EQ(choice.question, c.question);
        EXPECT_EQ(choice.answer, c.answer);
    }
}

TEST(ColumnChoiceTest, ADeckWithoutRolesTakesItsFirstTwoColumns) {
    const Deck deck = readDeck("a,b,c\n", "deck.csv");
    const ColumnChoice choice = chooseColumns(deck, std::nullopt);
    // No column has a role to skip, so the default starts at the first.
    EXPECT_EQ(choice.question, 0u);
    EXPECT_EQ(choice.answer, 1u);
}

TEST(ColumnChoiceTest, ChoicesThatNameNoColumnAreErrors) {
    const Deck deck = readDeck(ankiExport, "deck.txt");
    struct Case {
        const char* choice;
        std::optional<int> line;
    };
    const Case cases[] = {
        {"Front", std::nullopt}, {"1,2,3", std::nullopt}, {"0,1", std::nullopt},
        {"Front,", 5},           {"Front,Answer", 5},     {",Back", 5},
        {"-1,2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        const auto error = testing::textErrorOf([&] { chooseColumns(deck, c.choice); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->line(), c.line);
    }
}

TEST(ColumnChoiceTest, NamesNeedAHeader) {
    // The first line is read as an ordinary row, so its words are not column names and there is no
    // header line to report.
    const Deck deck = readDeck("Front,Back\na,b\n", "deck.csv");
    const auto error = testing::textErrorOf([&] { chooseColumns(deck, "Front,Back"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->line().has_value());
}

TEST(ColumnChoiceTest, ADeckOfFewerThanTwoFieldsHasNoDefault) {
    // One column, one field beside a guid column, and an empty deck: none leaves two fields to
    // choose.
    for (const char* text : {"a\nb\n", "#guid column:1\ng\tq\n", ""}) {
        SCOPED_TRACE(text);
        const Deck deck = readDeck(text, "deck.txt");
        EXPECT_TRUE(testing::textErrorOf([&] { chooseColumns(deck, std::nullopt); }));
    }
}

TEST(ColumnChoiceTest, ChosenEntriesKeepTheirLines) {
    const Deck deck = readDeck(ankiExport, "deck.txt");
    // Columns 4 and 5 are Back and Extra. The second note has no Extra, and its empty answer is
    // accepted, since the field is there.
    const ColumnChoice choice = chooseColumns(deck, "4,5");
    ASSERT_EQ(deck.rows.size(), 2u);
    const ImportedEntry first = chosenEntry(deck.rows[0], choice);
    EXPECT_EQ(first.question, "kot");
    EXPECT_EQ(first.answer, "pet");
    EXPECT_EQ(first.line, 7);
    const ImportedEntry second = chosenEntry(deck.rows[1], choice);
    EXPECT_EQ(second.question, "pies");
    EXPECT_EQ(second.answer, "");
    EXPECT_EQ(second.line, 8);
}

TEST(ColumnChoiceTest, ARowTooShortNamesItsLine) {
    const Deck deck = readDeck("a,b,c\n\nd,e\nf,g,h\n", "deck.csv",
                               {std::nullopt, U',', false, std::nullopt});
    ASSERT_EQ(deck.rows.size(), 3u);
    // Both orders are tried, so the missing third column is found whether it is the question or
    // the answer.
    for (const char* choice : {"1,3", "3,1"}) {
        SCOPED_TRACE(choice);
        const ColumnChoice columns = chooseColumns(deck, choice);
        EXPECT_FALSE(testing::textErrorOf([&] { chosenEntry(deck.rows[0], columns); }));
        const auto error = testing::textErrorOf([&] { chosenEntry(deck.rows[1], columns); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->line(), 3);
    }
    // The short row is an error only when a column it lacks is asked for.
    for (const DeckRow& row : deck.rows) {
        EXPECT_FALSE(testing::textErrorOf([&] { chosenEntry(row, chooseColumns(deck, "1,2")); }));
    }
}

}  // namespace
}  // namespace wordlark
