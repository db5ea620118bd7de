/*
 * Checks DeckShape, which takes deck text in pieces through add, is closed with finish, and then
 * answers which CSV separator fits and whether the text looks like one of Quizlet's exports. Each
 * table goes through shapesOf, so an answer has to hold however the text was cut. The same
 * question about the separator is asked in two ways: fittingCsvSeparator gives an empty optional
 * when nothing fits, and csvSeparator throws an error that names the row.
 */
#include "decks/deck_shape.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/text_error_capture.hpp"

namespace wordlark {
namespace {

// The text given whole, a byte at a time and in two pieces cut at each place: a piece may end
// inside a CR LF, a doubled quote or a character, and the shape is the same.
std::vector<DeckShape> shapesOf(const std::string& text) {
    // Two shapes stand ready for the whole text and the single bytes, and the loop over cuts adds
    // size() + 1 more, each copied with the state it has reached before finish.
    std::vector<DeckShape> shapes(2);
    shapes[0].add(text);
    for (const char c : text) {
        // The view points at the loop variable and ends with this round, so what matters for later
        // bytes has to be in the shape's own state when add returns.
        shapes[1].add(std::string_view(&c, 1));
    }
    // The bound includes size(), so the first and the last cut each pass an empty piece. For an
    // empty text the loop still runs once, and substr accepts a start equal to the size.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        DeckShape shape;
        shape.add(std::string_view(text).substr(0, cut));
        shape.add(std::string_view(text).substr(cut));
        shapes.push_back(shape);
    }
    // Only after the last piece can a shape know that the text is over, which matters for a last
    // row without a line end, such as "c;d".
    for (DeckShape& shape : shapes) {
        shape.finish();
    }
    return shapes;
}

// Among separators that give every row equally many fields, the one with the fewest wins, but
// never one that leaves a single field while another splits. In "a,b,c;d" over "e,f,g;h" commas
// give 3 fields and semicolons 2, so ";" is chosen. Equal counts go by the order comma, semicolon,
// tab, and text that nothing splits gets the comma.
TEST(DeckShapeTest, TheSeparatorGivesEveryRowTheSameNumberOfFields) {
    struct Case {
        const char* name;
        std::string text;
        char separator;
    };
    const Case cases[] = {
        {"commas", "cat,kot\ndog,pies\n", ','},
        {"semicolons", "cat;kot\ndog;pies\n", ';'},
        {"tabs", "cat\tkot\ndog\tpies\n", '\t'},
        {"commas of the first row in its text", "Paris, France;capital, city\nBerlin;capital\n",
         ';'},
        {"semicolons of a row in its text", "a;b,c\nd,e\n", ','},
        {"quoted separators do not split", "\"a;b\";c\nd;e\n", ';'},
        {"a quoted field over lines", "\"a,b\nc,d\";e\nf;g\n", ';'},
        {"doubled quotes", "\"say \"\"hi, you\"\"\";x\ny;z\n", ';'},
        {"quote inside a plain field", "5\" disk;x\ny;z\n", ';'},
        {"text after the closing quote", "\"a\"b;c\nd;e\n", ';'},
        {"blank rows count for nothing", "a;b\n\n \t\n;\nc;d\n", ';'},
        {"crlf", "a;b, c\r\nd;e\r\n", ';'},
        {"lone cr", "a;b, c\rd;e\r", ';'},
        {"no line end at the end", "a;b\nc;d", ';'},
        {"empty answers", "q1,\nq2,\"   \"\nq3,a3\n", ','},
        {"the fewest fields of those that fit", "a,b;c\nd,e;f\n", ','},
        {"fewest again", "a,b,c;d\ne,f,g;h\n", ';'},
        {"equals go in the order comma, semicolon, tab", "a,b;c\td\n", ','},
        {"semicolon before tab", "a;b\tc\n", ';'},
        {"a quote never closed is the reader's to tell", "a;b\nc;\"d\n", ';'},
        {"one field in every row", "a\nb\n", ','},
        {"nothing", "", ','},
        {"only blank rows", "\n \n", ','},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const DeckShape& shape : shapesOf(c.text)) {
            EXPECT_EQ(shape.csvSeparator(), c.separator);
            EXPECT_EQ(shape.fittingCsvSeparator(), c.separator);
        }
    }
}

TEST(DeckShapeTest, WhenNoSeparatorFitsTheLikeliestOneNamesTheRowWhereItFails) {
    struct Case {
        const char* name;
        std::string text;
        int line;
        std::string said;
    };
    const Case cases[] = {
        {"a short row", "a,b\nc\n", 2, "split at a comma, this row has 1 fields and line 1 has 2"},
        {"a long row after quoted lines", "\"x\ny\",b\nc,d\ne,f,g\n", 4,
         "split at a comma, this row has 3 fields and line 1 has 2"},
        {"the one that reads furthest", "a;b,c\nd;e,f\ng;h\ni,j,k\n", 4,
         "split at a semicolon, this row has 1 fields and line 1 has 2"},
        {"tab", "a\tb\nc\td\te\n", 2, "split at a tab, this row has 3 fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const DeckShape& shape : shapesOf(c.text)) {
            EXPECT_EQ(shape.fittingCsvSeparator(), std::nullopt);
            // The result is dropped because only the error matters. This is the throwing
            // counterpart of the empty answer above.
            const auto error = testing::textErrorOf([&] { shape.csvSeparator(); });
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->line(), c.line);
            EXPECT_EQ(error->column(), std::nullopt);
            EXPECT_NE(error->message().find(c.said), std::string::npos) << error->message();
            EXPECT_NE(error->message().find("give --separator"), std::string::npos);
        }
    }
}

// Comma text needs a comma in every line that is not blank, and no quote or tab anywhere. Rows
// between semicolons need a ";" at the end of each line and a term separator in each row, where
// tabs allow quotes and commas beside them but commas allow no quote.
TEST(DeckShapeTest, QuizletsShapesAreToldConservatively) {
    struct Case {
        const char* name;
        std::string text;
        bool commaText;
        std::optional<char> rowTermSeparator;
    };
    // The two answers are independent: "Paris, France;capital, city;" is comma text, yet the blank
    // after its first comma rules out comma rows. "1,5;2,5;" over "3,5;4,5;" has 3 fields at ";"
    // in both lines, so it is left to CSV. With 2 and 3 fields the lines do not split evenly, and
    // the comma rows are accepted.
    const Case cases[] = {
        {"comma text", "la maison,the house, home\nle chat,the cat\n", true, std::nullopt},
        {"comma text with crlf and blank lines", "a,b\r\n\r\nc,d, e\r\n", true, std::nullopt},
        {"a line without a comma", "a,b\nc\n", false, std::nullopt},
        {"a quote", "a,\"b\"\nc,d\n", false, std::nullopt},
        {"a tab", "a,b\tc\nd,e\n", false, std::nullopt},
        {"rows of tabs between semicolons", "kot\tcat;pies\tdog;ryba\tfish;", false, '\t'},
        {"rows of tabs on lines of their own", "kot\tcat;\npies\tdog;\r\nryba\tfish;\n", false,
         '\t'},
        {"a line break inside a row", "kot\tcat;pies\tdog,\nhound;", false, std::nullopt},
        {"rows of tabs with quotes and commas", "5\" disk\tdyskietka, stara;kot\tcat;", false,
         '\t'},
        {"rows of commas on one line", "la maison,the house, home;le chat,the cat;", true, ','},
        {"rows of commas on lines that ; does not split evenly",
         "la maison,the house;\nle chat,the cat;le chien,the dog;\n", true, ','},
        {"a CSV of ; whose rows end in an empty field", "1,5;2,5;\n3,5;4,5;\n", true,
         std::nullopt},
        {"a blank after the first comma", "Paris, France;capital, city;", true, std::nullopt},
        {"a row without the term's separator", "kot\tcat;pies;", false, std::nullopt},
        {"a line that does not end in ;", "kot\tcat;\npies\tdog\n", false, std::nullopt},
        {"a blank after the last ;", "kot\tcat; \n", false, std::nullopt},
        {"commas between ; with a quote", "a,b;\"c\",d;", false, std::nullopt},
        {"nothing", "", false, std::nullopt},
        {"blank lines", "\n  \n", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const DeckShape& shape : shapesOf(c.text)) {
            EXPECT_EQ(shape.isQuizletCommaText(), c.commaText);
            EXPECT_EQ(shape.quizletRowTermSeparator(), c.rowTermSeparator);
        }
    }
}

}  // namespace
}  // namespace wordlark
