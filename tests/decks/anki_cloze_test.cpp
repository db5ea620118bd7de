/*
 * Checks how cloze markup such as {{c1::text::hint}} becomes cards. The numbers found in a text
 * say which cards it gives, and a number with a side then selects what is shown: the question
 * hides that number's clozes and the answer gathers their text. Later cases take the same step
 * through field cleaning and through whole decks, where the note type or else the text decides
 * whether a row is a cloze note.
 */
#include "decks/anki_cloze.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decks/deck_text.hpp"
#include "decks/field_text.hpp"

namespace wordlark {
namespace {

// Numbers come out in ascending order without repeats, so 3, 1, 3 gives 1 and 3. Zero, numbers
// above 65535 and clozes that are not closed give no card, and a cloze inside a hint does not
// count.
TEST(AnkiClozeTest, EachNumberOfAClosedClozeGivesACard) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"one", "{{c1::Paris}} is the capital of France", {1}},
        {"in order, each once", "{{c3::a}} {{c1::b}} {{c3::c}}", {1, 3}},
        {"nested", "{{c1::big {{c2::red}} dog}}", {1, 2}},
        {"none in a hint", "{{c1::a::b {{c2::c}}}}", {1}},
        {"zero is no card", "{{c0::a}} {{c2::b}}", {2}},
        {"leading zeros", "{{c01::a}}", {1}},
        {"largest number", "{{c65535::a}}", {65535}},
        {"past 16 bits is text", "{{c65536::a}}", {}},
        {"never closed", "{{c1::open", {}},
        {"not a cloze", "{{Front}} {{c::x}} {{cx::y}} c1::z", {}},
        {"plain", "Paris", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clozeNumbersOf(c.text), c.numbers);
    }
}

// A cloze of the asked number becomes [...] or its hint in brackets, and one of another number is
// replaced by its text. An empty hint still counts as a hint and gives []. Several answers of one
// number are joined with " / ", but one nested in another of the same number is part of the outer
// answer: "a {{c1::b}}" gives "a b".
TEST(AnkiClozeTest, TheQuestionHidesTheCardsClozesAndTheAnswerIsTheirText) {
    struct Case {
        const char* name;
        std::string text;
        int number;
        std::string question;
        std::string answer;
    };
    const Case cases[] = {
        {"one", "{{c1::Paris}} is the capital of France", 1, "[...] is the capital of France",
         "Paris"},
        {"hint", "{{c1::Paris::city}} is the capital", 1, "[city] is the capital", "Paris"},
        {"empty hint", "{{c1::Paris::}} is", 1, "[] is", "Paris"},
        {"the other number is text", "{{c1::Paris}} is in {{c2::France::country}}", 1,
         "[...] is in France", "Paris"},
        {"the second number", "{{c1::Paris}} is in {{c2::France::country}}", 2,
         "Paris is in [country]", "France"},
        {"several of one number", "{{c1::a}}, {{c2::b}} and {{c1::c::x}}", 1, "[...], b and [x]",
         "a / c"},
        {"the outer of two nested", "{{c1::big {{c2::red::colour}} dog::animal}}", 1,
         "[animal]", "big red dog"},
        {"the inner of two nested", "{{c1::big {{c2::red::colour}} dog::animal}}", 2,
         "big [colour] dog", "red"},
        {"the same number nested", "{{c1::a {{c1::b}}}} c", 1, "[...] c", "a b"},
        {"a cloze in the hint shown as text", "{{c1::a::b {{c2::c::d}}}}", 1, "[b c]", "a"},
        {"zero is text", "{{c0::x}} {{c1::y}}", 1, "x [...]", "y"},
        {"never closed", "{{c1::a}} {{c2::open", 1, "[...] {{c2::open", "a"},
        {"closings to spare", "{{c1::a}}}} b", 1, "[...]}} b", "a"},
        {"markup kept", "<b>{{c1::<i>gato</i>::<u>es</u>}}</b>", 1, "<b>[<u>es</u>]</b>",
         "<i>gato</i>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are read from the same text and number, so a case shows that they match.
        EXPECT_EQ(clozeSideOf(c.text, {c.number, CardSide::question}), c.question);
        EXPECT_EQ(clozeSideOf(c.text, {c.number, CardSide::answer}), c.answer);
    }
}

TEST(AnkiClozeTest, DeepNestingIsReadWithoutRecursion) {
    // Deep enough that a call for each level could exhaust the stack.
    const std::size_t depth = 100000;
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        // The numbers run 1, 2, 3 from the outside in, so number 1 is the outermost cloze.
        text += "{{c" + std::to_string(i % 3 + 1) + "::";
    }
    text += "x" + std::string(2 * depth, '}');
    EXPECT_EQ(clozeNumbersOf(text), (std::vector<int>{1, 2, 3}));
    // The outermost cloze has number 1 and is shown as its text. That text is one cloze of number
    // 2, which hides all the rest.
    EXPECT_EQ(clozeSideOf(text, {2, CardSide::question}), "[...]");
    // The outer cloze of number 1 holds the others, so its answer is the one "x" and not a list.
    EXPECT_EQ(clozeSideOf(text, {1, CardSide::answer}), "x");
}

// A card's side is cleaned as any HTML field is: sounds, tags and entities go.
TEST(AnkiClozeTest, ACardsSideIsACleanedField) {
    const std::string field = "{{c1::<b>Paris</b>::<i>city</i>}}[sound:paris.mp3] is&nbsp;big";
    int strays = 0;
    // The hint loses its tags but keeps the brackets, the sound goes, and the entity becomes a
    // plain space.
    EXPECT_EQ(cleanField(field, true, FieldEnds::trimmed, strays, ClozeCard{1, CardSide::question}),
              "[city] is big");
    EXPECT_EQ(cleanField(field, true, FieldEnds::trimmed, strays, ClozeCard{1, CardSide::answer}),
              "Paris");
}

TEST(AnkiClozeTest, NoteTypesNamingACloze) {
    // The word may stand anywhere in the name, in upper or lower case.
    for (const char* name : {"Cloze", "cloze", "Cloze (Polish)", "Enhanced CLOZE"}) {
        EXPECT_TRUE(namesClozeType(name)) << name;
    }
    for (const char* name : {"Basic", "Basic (and reversed card)", "", "Close"}) {
        EXPECT_FALSE(namesClozeType(name)) << name;
    }
}

// Which rows of Anki's text are cloze notes, and so a card for each number.
TEST(AnkiClozeTest, AClozeNoteIsToldByItsNoteTypeElseByItsText) {
    struct Case {
        const char* name;
        std::string deck;
        std::vector<std::vector<int>> cards;  // for each row, from its first field
    };
    // A blank note type in a row falls back to the type in the header: with Basic named there the
    // row gives no cards. With no type named at all the text decides, so {{c2::c}} gives card 2.
    // An unmarked text in a deck without a type gives none.
    const Case cases[] = {
        {"html without a note type: the text tells",
         "#html:true\n{{c1::a}} {{c2::b}}\tx\nplain\ty\n", {{1, 2}, {}}},
        {"a cloze type named by the header", "#html:true\n#notetype:Cloze\n{{c1::a}}\tx\n",
         {{1}}},
        {"another type named by the header", "#html:true\n#notetype:Basic\n{{c1::a}}\tx\n",
         {{}}},
        {"the note type column of each row",
         "#html:true\n#notetype column:1\nCloze\t{{c1::a}}\tx\nBasic\t{{c1::b}}\ty\n"
         "\t{{c2::c}}\tz\n",
         {{1}, {}, {2}}},
        {"the column before the header", "#html:true\n#notetype:Basic\n#notetype column:1\n"
                                         "Cloze\t{{c1::a}}\tx\n \t{{c1::b}}\ty\n",
         {{1}, {}}},
        {"plain text holds no markup", "#html:false\n#notetype:Cloze\n{{c1::a}}\tx\n", {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Deck deck = readDeck(c.deck, "deck.txt", {DeckFormat::anki, std::nullopt, false, std::nullopt});
        // When the first column is the note type, the text to search is in the second.
        const std::size_t text =
            !deck.columnRoles.empty() && deck.columnRoles[0] == ColumnRole::notetype ? 1 : 0;
        std::vector<std::vector<int>> cards;
        for (const DeckRow& row : deck.rows) {
            cards.push_back(clozeCardsOf(deck, row, row.fields[text]));
        }
        EXPECT_EQ(cards, c.cards);
    }
}

}  // namespace
}  // namespace wordlark
