/*
 * Checks cleanField, which turns the raw text of a field into the text that is kept. Its html flag
 * decides whether tags, entities, sounds and clozes are interpreted or left as typed; both modes
 * make blanks of controls and compose characters. Most tests pass tables of cases to expectCleaned
 * with one setting of the flag. Others cover very deep nesting, the count of stray controls, and
 * the place reported for invalid UTF-8.
 */
#include "decks/field_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/text_error_capture.hpp"

namespace wordlark {
namespace {

// The mode is not part of a case, so one table can be run with html on and off.
struct CleaningCase {
    const char* name;
    std::string field;
    std::string cleaned;
};

void expectCleaned(const std::vector<CleaningCase>& cases, bool html) {
    for (const CleaningCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cleanField(c.field, html), c.cleaned) << c.field;
    }
}

// A block tag leaves a blank and an inline tag leaves nothing. Runs of blanks then shrink to one
// and the ends are trimmed, so the two tags between adjacent divs still give a single blank. A
// less-than sign not followed by the start of a tag is text, and so is a tag never closed,
// together with what follows it: the br after the open quote in "text after an unclosed tag stays
// text" is kept. Markup that appears only through decoding is not read as tags.
TEST(FieldTextTest, HtmlTagsGoAndBlockTagsSeparateWords) {
    expectCleaned(
        {
            {"inline tags joined", "<b>cat</b>s", "cats"},
            {"br", "one<br>two", "one two"},
            {"br self-closing", "one<br/>two<BR />three", "one two three"},
            {"div", "<div>one</div><div>two</div>", "one two"},
            {"paragraphs", "<p>one</p>\n<p>two</p>", "one two"},
            {"list items", "<ul><li>a</li><li>b</li></ul>", "a b"},
            {"table cells", "<table><tr><td>a</td><td>b</td></tr></table>", "a b"},
            {"heading", "<h1>Title</h1>text", "Title text"},
            {"attributes with >", "<span title=\"a>b\" class='x>y'>word</span>", "word"},
            {"comment", "a<!-- <br> hidden -->b", "ab"},
            {"image leaves nothing", "<img src=\"cat.jpg\">", ""},
            {"lone less-than is text", "1 < 2 and 3 <4", "1 < 2 and 3 <4"},
            {"unclosed tag is text", "a <b", "a <b"},
            {"unclosed comment is text", "a <!-- b", "a <!-- b"},
            {"unclosed comment after a tag", "<b>a</b> <!-- b -- >", "a <!-- b -- >"},
            {"tag at the very start and end", "<div>cat</div>", "cat"},
            {"comment at the very end", "a<!-- b -->", "a"},
            {"less-than at the very end", "a <", "a <"},
            {"less-than before a tag", "<<b>a</b>", "<a"},
            {"less-than not before a letter", "a<1 b< c<>d <=e", "a<1 b< c<>d <=e"},
            {"text after an unclosed tag stays text", "<i>a</i> <b \"x <br>y",
             "a <b \"x <br>y"},
            {"blanks collapse as a browser shows them", "  a \n\t  b  ", "a b"},
            {"spans keep inner blanks", "a <i> b </i> c", "a b c"},
            {"decoded markup stays text", "&lt;b&gt;bold&lt;/b&gt;", "<b>bold</b>"},
        },
        true);
}

// Decoding is a single pass, so "&amp;lt;" ends as "&lt;" and not as a less-than sign. Whatever
// does not form a complete, known entity is kept exactly as written: a missing semicolon, a name
// in the wrong case, zero, a surrogate, or a number above 10FFFF. A control written as an entity
// is treated like a typed one and becomes a blank.
TEST(FieldTextTest, HtmlEntitiesAreDecoded) {
    expectCleaned(
        {
            {"basic five", "&amp; &lt; &gt; &quot; &apos;", "& < > \" '"},
            {"nbsp is a plain blank", "a&nbsp;b&nbsp;&nbsp;c", "a b c"},
            {"literal no-break space", "a\xC2\xA0" "b", "a b"},
            {"latin-1 letters", "caf&eacute; &Agrave; &szlig; &yuml; &THORN;",
             "caf\xC3\xA9 \xC3\x80 \xC3\x9F \xC3\xBF \xC3\x9E"},
            {"latin-1 signs", "&copy;&deg;&divide;&times;", "\xC2\xA9\xC2\xB0\xC3\xB7\xC3\x97"},
            {"typographic", "&ldquo;a&rdquo; &ndash; &hellip; &euro;",
             "\xE2\x80\x9C" "a\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\xA6 \xE2\x82\xAC"},
            {"decimal", "&#65;&#233;&#8364;", "A\xC3\xA9\xE2\x82\xAC"},
            {"hex", "&#x41;&#XE9;&#x1F600;", "A\xC3\xA9\xF0\x9F\x98\x80"},
            {"amp decoded once", "&amp;lt;", "&lt;"},
            {"unknown name kept", "&bogus; &Eacute", "&bogus; &Eacute"},
            {"entity at the very start and end", "&lt;a&gt;", "<a>"},
            {"entity cut off at the end", "a &am", "a &am"},
            {"number cut off at the end", "a &#x4", "a &#x4"},
            {"ampersand at the very end", "a &", "a &"},
            {"ampersand before an entity", "&&amp;&#;&lt;", "&&&#;<"},
            {"names are case-sensitive", "&AMP;", "&AMP;"},
            {"no character kept", "&#0; &#xD800; &#x110000; &#; &#x; &#12a;",
             "&#0; &#xD800; &#x110000; &#; &#x; &#12a;"},
            {"too long kept", "&#00000000065;", "&#00000000065;"},
            {"control from an entity is a blank", "a&#9;&#10;b", "a b"},
            {"ampersand alone", "salt & pepper", "salt & pepper"},
        },
        true);
}

// Shared by the two tests that follow. The cleaned values hold for HTML only; the plain-text test
// expects each field back unchanged. A new case must therefore contain nothing that plain cleaning
// alters, such as blanks at the ends, tabs or line breaks.
std::vector<CleaningCase> ankiMarkupCases() {
    return {
        {"sound removed", "cat[sound:cat.mp3]", "cat"},
        {"sound between words", "a[sound:x.mp3]b", "a b"},
        {"sound only", "[sound:x.mp3]", ""},
        {"two sounds", "[sound:a.mp3] word [sound:b.ogg]", "word"},
        {"unclosed sound kept", "a [sound:x.mp3", "a [sound:x.mp3"},
        {"other brackets kept", "[see] note", "[see] note"},
        {"cloze", "{{c1::Paris}} is big", "Paris is big"},
        {"cloze with hint", "{{c1::Paris::city}} is big", "Paris is big"},
        {"two clozes", "{{c1::a}} and {{c12::b::hint}}", "a and b"},
        {"nested cloze", "{{c1::big {{c2::red}} dog::hint}}", "big red dog"},
        {"cloze in the hint dropped", "{{c1::a::b {{c2::c}}}}", "a"},
        {"unclosed cloze kept", "{{c1::open", "{{c1::open"},
        {"not a cloze", "{{name}} {{c::x}} {{cx::y}}", "{{name}} {{c::x}} {{cx::y}}"},
        {"colons in the answer", "{{c1::a:b}}", "a:b"},
        {"number past 16 bits is text", "{{c65536::a}} {{c65535::b}}", "{{c65536::a}} b"},
    };
}

// A sound leaves a blank, so the words around it stay apart, while a cloze leaves just its answer
// and joins directly to its surroundings.
TEST(FieldTextTest, AnkiSoundsAndClozesInHtml) { expectCleaned(ankiMarkupCases(), true); }

// Plain text (CSV, tab-separated text, Anki's text without HTML) is not Anki's markup: what
// looks like a sound or a cloze is text the author typed.
TEST(FieldTextTest, AnkiMarkupInPlainTextIsText) {
    // The field itself is the expected value here, not c.cleaned.
    for (const CleaningCase& c : ankiMarkupCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cleanField(c.field, false), c.field);
    }
}

// A reader that called itself for each opening would need a hundred thousand nested calls here.
// Openings that are never closed must also come back as text, without loss.
TEST(FieldTextTest, DeepAndUnclosedMarkupIsReadWhole) {
    const std::size_t depth = 100000;
    std::string nested;
    for (std::size_t i = 0; i < depth; ++i) {
        nested += "{{c1::";
    }
    // Each opening needs two braces to close it, hence twice the depth.
    EXPECT_EQ(cleanField(nested + "x" + std::string(2 * depth, '}'), true), "x");
    EXPECT_EQ(cleanField(nested + "x", true), nested + "x");
    // The only closing belongs to c2, so the c1 opening is left over and stays as text while the
    // inner cloze is reduced to "b".
    EXPECT_EQ(cleanField("{{c1::a {{c2::b}} c", true), "{{c1::a b c")
        << "each closing pairs with the innermost opening";
    // The first pair of braces closes c1; the second has no opening left to close and stays,
    // without disturbing the cloze after it.
    EXPECT_EQ(cleanField("{{c1::a}}}} {{c2::b}}", true), "a}} b");
}

TEST(FieldTextTest, ClozeMarkupIsReadBeforeTags) {
    // The hint goes together with the tags inside it, and the tags around the answer are removed
    // as usual.
    EXPECT_EQ(cleanField("{{c1::<b>gato</b>::<i>Spanish</i>}}", true), "gato");
}

// Typed blanks inside the text are kept, unlike in HTML, but a run holding a line break shrinks to
// one blank along with the blanks beside it: "one \n  two" gives "one two". A no-break space is
// also kept. The case with controls passes its length, 10, because a string built from the bare
// literal would end at the NUL.
TEST(FieldTextTest, PlainTextKeepsTheBlanksTheAuthorTyped) {
    expectCleaned(
        {
            {"inner blanks kept", "a  b   c", "a  b   c"},
            {"ends trimmed", "  cat  ", "cat"},
            {"line break is a blank", "one\ntwo", "one two"},
            {"crlf is a blank", "one\r\ntwo", "one two"},
            {"line break beside typed blanks", "one \n  two", "one two"},
            {"several line breaks", "one\n\n\ntwo", "one two"},
            {"tab is a blank", "one\ttwo", "one two"},
            {"controls are blanks", std::string("a\x01" "b\x7F" "c\xC2\x85" "d\0e", 10),
             "a b c d e"},
            {"tags are text", "<b>cat</b> &amp; dog", "<b>cat</b> &amp; dog"},
            {"no-break space kept", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
            {"only blanks", " \n ", ""},
            {"empty", "", ""},
        },
        false);
}

// Controls become blanks; those other than line breaks and tabs are counted, for the warning
// that says so.
TEST(FieldTextTest, StrayControlsAreCountedAsTheyAreMadeBlanks) {
    // Here strayControls is the number that one field should add to the count.
    struct Case {
        const char* name;
        std::string field;
        bool html;
        std::string cleaned;
        int strayControls;
    };
    // Tabs and line breaks are not counted, and a two-byte C1 control counts once. A control that
    // merges with a neighbouring blank still counts, as in the "in html" case.
    const Case cases[] = {
        {"none", "cat", false, "cat", 0},
        {"line breaks and tabs", "a\tb\nc\r\nd", false, "a b c d", 0},
        {"nul and escape", std::string("a\0b\x1B" "c", 5), false, "a b c", 2},
        {"del, vertical tab, form feed", "a\x7F" "b\x0B" "c\x0C" "d", false, "a b c d", 3},
        {"unit separator", "a\x1F" "b", false, "a b", 1},
        {"c1 control", "a\xC2\x85" "b", false, "a b", 1},
        {"no-break space is none", "a\xC2\xA0" "b", false, "a\xC2\xA0" "b", 0},
        {"in html", "<b>a</b>\x01<br>b", true, "a b", 1},
        {"html's no-break space is none", "a&nbsp;\xC2\xA0" "b", true, "a b", 0},
    };
    // Never reset in the loop, unlike the counter inside it, so it shows that cleanField adds to
    // the caller's value instead of overwriting it. The cases add up to 2 + 3 + 1 + 1 + 1 = 8.
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int strayControls = 0;
        EXPECT_EQ(cleanField(c.field, c.html, FieldEnds::trimmed, strayControls), c.cleaned);
        EXPECT_EQ(strayControls, c.strayControls);
        cleanField(c.field, c.html, FieldEnds::trimmed, total);
    }
    EXPECT_EQ(total, 8) << "each field adds to the count";
}

// Composition comes after decoding, so an accent written as an entity joins its letter in HTML,
// while plain text keeps the entity as typed. Two cases sit at the edge of the combining marks:
// U+02FF is the last code point before them and U+0300 the first of them. That mark composes with
// one letter and has no composed form with the other, so both outcomes are covered.
TEST(FieldTextTest, TextIsComposedToNfc) {
    for (const bool html : {false, true}) {
        SCOPED_TRACE(html ? "html" : "plain");
        expectCleaned(
            {
                {"e and acute", "caf" "e\xCC\x81", "caf\xC3\xA9"},
                {"decomposed from entities", "e&#x301;", html ? "\xC3\xA9" : "e&#x301;"},
                {"hangul", "\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80"},
                {"already composed", "\xC5\x82\xC3\xB3\xC5\xBC", "\xC5\x82\xC3\xB3\xC5\xBC"},
                {"last letter before the marks", "\xCB\xBF" "a", "\xCB\xBF" "a"},
                {"first mark after a Latin letter", "\xC3\xA5\xCC\x80", "\xC3\xA5\xCC\x80"},
                {"mark composing with a Latin letter", "\xC5\x8C\xCC\x80", "\xE1\xB9\x90"},
            },
            html);
    }
}

TEST(FieldTextTest, InvalidUtf8NamesItsPlaceInTheField) {
    struct Case {
        std::string field;
        int line;
        int column;
    };
    const Case cases[] = {
        {"ab\xFF", 1, 3},
        {"\xC3\xA9\xC3", 1, 2},
        {"one\nt\xC3\xA9\x80", 2, 3},
        {"\xE0\x80\xAF", 1, 1},
        {"\xF4\x90\x80\x80", 1, 1},
        {"abcdefgh\xED\xA0\x80", 1, 9},  // a surrogate, past eight ASCII bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const auto error = testing::textErrorOf([&] { cleanField(c.field, false); });
        // The checks below dereference the error, so the test must stop if there was none.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->line(), c.line);
        EXPECT_EQ(error->column(), c.column);
    }
}

}  // namespace
}  // namespace wordlark
