#include "decks/deck_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decks/deck_text.hpp"

namespace wordlark {
namespace {

struct QuotingCase {
    const char* name;
    DeckEntry entry;
    std::string line;  // as written, without its LF
};

void expectLines(const std::vector<QuotingCase>& cases, DeckFormat format, int blankedTexts) {
    for (const QuotingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WrittenDeck written = writeDeck({c.entry}, "T", format);
        EXPECT_EQ(written.text, c.line + "\n");
        EXPECT_EQ(written.blankedTexts, blankedTexts);
    }
}

TEST(DeckWriterTest, AnkiTextHasItsHeaderLines) {
    const WrittenDeck written = writeDeck({{"cat", "kot"}, {"dog", "pies"}}, "Animals");
    EXPECT_EQ(written.text,
              "#separator:tab\n#html:false\n#columns:Front\tBack\n#deck:Animals\n"
              "cat\tkot\ndog\tpies\n");
    EXPECT_EQ(written.blankedTexts, 0);
}

TEST(DeckWriterTest, AnkiTitleCannotBreakItsLine) {
    const WrittenDeck written = writeDeck({}, "two\r\nlines\rhere", DeckFormat::anki);
    EXPECT_NE(written.text.find("#deck:two lines here\n"), std::string::npos);
    EXPECT_EQ(written.blankedTexts, 1);
}

TEST(DeckWriterTest, AnkiFieldsAreQuotedForTabsQuotesLineBreaksAndAFirstHash) {
    const WrittenDeck written = writeDeck(
        {
            {"plain, with; commas", "a b"},
            {"tab\there", "say \"hi\""},
            {"two\nlines", "cr\rhere"},
            {"#exit", "#not first"},
            {" blank ends ", ""},
        },
        "T");
    const std::string body = written.text.substr(written.text.find("#deck:T\n") + 8);
    EXPECT_EQ(body,
              "plain, with; commas\ta b\n"
              "\"tab\there\"\t\"say \"\"hi\"\"\"\n"
              "\"two\nlines\"\t\"cr\rhere\"\n"
              "\"#exit\"\t#not first\n"
              " blank ends \t\n");
    EXPECT_EQ(written.blankedTexts, 0);
}

TEST(DeckWriterTest, CsvQuotesPerRfc4180AndBlankEnds) {
    expectLines(
        {
            {"plain", {"cat", "kot"}, "cat,kot"},
            {"semicolon and tab need nothing", {"a;b", "c\td"}, "a;b,c\td"},
            {"comma", {"a,b", "c"}, "\"a,b\",c"},
            {"quote", {"5\" disk", "\"x\""}, "\"5\"\" disk\",\"\"\"x\"\"\""},
            {"line breaks", {"a\nb", "c\r\nd"}, "\"a\nb\",\"c\r\nd\""},
            {"blank ends", {" a", "b "}, "\" a\",\"b \""},
            {"inner blanks", {"a b", "c  d"}, "a b,c  d"},
            {"first hash", {"#exit", "#x"}, "\"#exit\",#x"},
            {"empty", {"", ""}, ","},
        },
        DeckFormat::csv, 0);
}

TEST(DeckWriterTest, TabSeparatedTextHasNoHeaderAndQuotesOnlyWhatWouldReadAsQuoted) {
    expectLines(
        {
            {"plain", {"cat", "kot"}, "cat\tkot"},
            {"commas and quotes inside", {"a,b \"c\"", "5\" disk"}, "a,b \"c\"\t5\" disk"},
            {"first hash", {"#exit", "#x"}, "\"#exit\"\t#x"},
            {"first hash with quotes", {"#say \"hi\"", "x"}, "\"#say \"\"hi\"\"\"\tx"},
            {"looks quoted", {"\"hi\"", "\"\""}, "\"\"\"hi\"\"\"\t\"\"\"\"\"\""},
            {"single quote character", {"\"", "x"}, "\"\tx"},
        },
        DeckFormat::tsv, 0);
}

TEST(DeckWriterTest, TabSeparatedTextBlanksTabsAndLineBreaksAndCountsThem) {
    const WrittenDeck written = writeDeck(
        {{"a\tb", "c"}, {"d", "e\r\nf\ng\rh"}, {"i\tj", "k\tl"}, {"plain", "text"}}, "T",
        DeckFormat::tsv);
    EXPECT_EQ(written.text, "a b\tc\nd\te f g h\ni j\tk l\nplain\ttext\n");
    EXPECT_EQ(written.blankedTexts, 4);
}

TEST(DeckWriterTest, WhatIsWrittenReadsBackAsTheSameFields) {
    const std::vector<DeckEntry> entries = {
        {"cat", "kot"},
        {"say \"hi\"", "\"quoted\""},
        {"a, b, c", "x;y;z"},
        {"#exit", "#exit"},
        {"# comment?", "no"},
        {"  leading", "trailing  "},
        {" both ", "  "},
        {"\xC5\xBC\xC3\xB3\xC5\x82w", "caf\xC3\xA9"},
        {"\"", "\"\""},
        {"", "empty question"},
        {"empty answer", ""},
        {"#separator:comma", "a,b"},
    };
    struct Case {
        DeckFormat format;
        const char* fileName;
    };
    for (const Case c : {Case{DeckFormat::anki, "deck.txt"}, Case{DeckFormat::csv, "deck.csv"},
                         Case{DeckFormat::tsv, "deck.tsv"}}) {
        SCOPED_TRACE(c.fileName);
        const WrittenDeck written = writeDeck(entries, "Title", c.format);
        const Deck deck = readDeck(written.text, c.fileName);
        ASSERT_EQ(deck.rows.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(entries[i].question);
            EXPECT_EQ(deck.rows[i].fields,
                      (std::vector<std::string_view>{entries[i].question, entries[i].answer}));
        }
        if (c.format == DeckFormat::anki) {
            EXPECT_EQ(deck.title, "Title");
            EXPECT_EQ(deck.columnNames, (std::vector<std::string>{"Front", "Back"}));
            EXPECT_FALSE(deck.html);
        }
    }
}

TEST(DeckWriterTest, LineBreaksReadBackInTheFormatsThatQuote) {
    const std::vector<DeckEntry> entries = {{"two\nlines", "tab\there"}};
    for (const auto& [format, fileName] :
         {std::pair{DeckFormat::anki, "deck.txt"}, std::pair{DeckFormat::csv, "deck.csv"}}) {
        SCOPED_TRACE(fileName);
        const Deck deck = readDeck(writeDeck(entries, "T", format).text, fileName);
        ASSERT_EQ(deck.rows.size(), 1u);
        EXPECT_EQ(deck.rows[0].fields,
                  (std::vector<std::string_view>{"two\nlines", "tab\there"}));
    }
}

}  // namespace
}  // namespace wordlark
