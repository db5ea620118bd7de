/*
 * Checks what spellingOf gives for a typed character in a code page, where an empty result means
 * refusal. One parameterized test finds the page by number and compares the spelling; its tables
 * cover characters the page has, usual replacements, spellings from the C library and refusals. A
 * last test changes the glyph of byte 127 to show that the page's own table decides how that byte
 * is typed.
 */
#include "text/code_page.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wordlark {
namespace {

struct SpellingCase {
    const char* name;
    int page;
    char32_t typed;
    std::string spelling;  // "": refused
};

// The tests get numbers for names, as no name generator is given, so this text is what tells a
// failing case apart.
void PrintTo(const SpellingCase& c, std::ostream* out) { *out << c.name; }

class Spelling : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(Spelling, OfATypedCharacter) {
    const auto& c = GetParam();
    const CodePage* page = findCodePage(c.page);
    // Stops the test before the null pointer would be dereferenced below.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(spellingOf(*page, c.typed), c.spelling);
}

// Expected values are bytes of the page, not UTF-8: ż in 852 is the single byte 0xBE, though UTF-8
// needs two.
std::string byte(int value) { return std::string(1, static_cast<char>(value)); }

// The page's own byte wins over a replacement: æ is 0x91 in 437, and becomes "ae" only in a page
// without it, such as 866. A control character gives its own byte, so U+0001 is byte 1.
INSTANTIATE_TEST_SUITE_P(
    OwnBytes, Spelling,
    ::testing::Values(SpellingCase{"ASCII", 437, U'a', "a"},
                      SpellingCase{"a control", 866, U'\x01', byte(0x01)},
                      SpellingCase{"z with dot above in 852", 852, U'ż', byte(0xBE)},
                      SpellingCase{"Cyrillic in 866", 866, U'Ж', byte(0x86)},
                      SpellingCase{"Greek in 737", 737, U'λ', byte(0xA2)},
                      SpellingCase{"Hebrew in 862", 862, U'ש', byte(0x99)},
                      SpellingCase{"ae where the page has it", 437, U'æ', byte(0x91)},
                      SpellingCase{"AE where the page has it", 437, U'Æ', byte(0x92)},
                      SpellingCase{"sharp s where the page has it", 437, U'ß', byte(0xE1)},
                      SpellingCase{"guillemet where the page has it", 437, U'«', byte(0xAE)},
                      SpellingCase{"no-break space", 866, U'\u00A0', byte(0xFF)},
                      SpellingCase{"the picture of byte 127", 437, U'⌂', byte(0x7F)},
                      SpellingCase{"the picture of byte 127 in another page", 866, U'⌂',
                                   byte(0x7F)}));

// None of these has a byte in its page, so ASCII stands in, and one character may grow to several
// bytes: € becomes three. The page decides, not the character: « is 0xAE in 437 but "<<" in 866.
INSTANTIATE_TEST_SUITE_P(
    UsualSpellings, Spelling,
    ::testing::Values(SpellingCase{"oe ligature", 437, U'œ', "oe"},
                      SpellingCase{"OE ligature", 850, U'Œ', "OE"},
                      SpellingCase{"ae where the page lacks it", 866, U'æ', "ae"},
                      SpellingCase{"AE where the page lacks it", 852, U'Æ', "AE"},
                      SpellingCase{"sharp s where the page lacks it", 737, U'ß', "ss"},
                      SpellingCase{"fi ligature", 850, U'ﬁ', "fi"},
                      SpellingCase{"left single quote", 437, U'‘', "'"},
                      SpellingCase{"right single quote", 852, U'’', "'"},
                      SpellingCase{"low double quote", 866, U'„', "\""},
                      SpellingCase{"left double quote", 437, U'“', "\""},
                      SpellingCase{"right double quote", 437, U'”', "\""},
                      SpellingCase{"en dash", 437, U'–', "-"},
                      SpellingCase{"em dash", 862, U'—', "-"},
                      SpellingCase{"minus sign", 437, U'−', "-"},
                      SpellingCase{"euro", 850, U'€', "EUR"},
                      SpellingCase{"ellipsis", 437, U'…', "..."},
                      SpellingCase{"guillemet where the page lacks it", 866, U'«', "<<"},
                      SpellingCase{"narrow no-break space", 437, U'\u202F', " "}));

// Symbols outside the list get the C library's spelling, without its padding.
INSTANTIATE_TEST_SUITE_P(
    Transliterated, Spelling,
    ::testing::Values(SpellingCase{"copyright", 866, U'©', "(C)"},
                      SpellingCase{"one half", 866, U'½', "1/2"},
                      SpellingCase{"trade mark", 437, U'™', "(TM)"}));

// Accents are not stripped here: ż in 437 is refused, not turned into z. The encoder tests show é
// becoming e in 866, so that step lies outside spellingOf. The picture ☺ is refused although the
// control U+0001 is accepted. 0x110000 is one past the last Unicode code point and must be refused
// like the others.
INSTANTIATE_TEST_SUITE_P(
    Refused, Spelling,
    ::testing::Values(SpellingCase{"accented letter the page lacks", 437, U'ż', ""},
                      SpellingCase{"accented letter in Cyrillic", 866, U'é', ""},
                      SpellingCase{"Cyrillic letter in a Latin page", 437, U'Ж', ""},
                      SpellingCase{"Greek letter in a Latin page", 850, U'λ', ""},
                      SpellingCase{"Hebrew letter in a Greek page", 737, U'ש', ""},
                      SpellingCase{"a symbol with no spelling", 866, U'¢', ""},
                      SpellingCase{"the picture of byte 1", 437, U'☺', ""},
                      SpellingCase{"the unmapped stand-in", 869, unmappedGlyph, ""},
                      SpellingCase{"beyond Unicode", 437, char32_t{0x110000}, ""}));

// Byte 127 is typed as the picture the page shows it as, and only as that.
TEST(SpellingOfBytePictures, Byte127IsTypedAsThePicturePageShowsIt) {
    // Works on a local copy, as the glyph is changed below.
    CodePage page = codePage437();
    page.glyphs[0x7F] = U'△';
    EXPECT_EQ(spellingOf(page, U'△'), byte(0x7F));
    // With its place taken by △, ⌂ has no byte left in this page and no spelling to fall back on,
    // so it is refused.
    EXPECT_EQ(spellingOf(page, U'⌂'), "");
}

}  // namespace
}  // namespace wordlark
